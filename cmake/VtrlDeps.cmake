# SDL3, Dear ImGui and the Inter fonts for the SDL programs, from the newest complete
# prefix that scripts/deps.sh made under VTRL_DEPS_PREFIX (or that prefix itself).
# Gives the imported target SDL3::SDL3, the static library `imgui` (core with the SDL3
# platform and SDL renderer backends) and the font paths VTRL_FONT_REGULAR/SEMIBOLD.

set(VTRL_DEPS_MARKER vtrl-deps.complete)

function(vtrl_newest_deps_prefix out)
  if(EXISTS "${VTRL_DEPS_PREFIX}/${VTRL_DEPS_MARKER}")
    set(${out} "${VTRL_DEPS_PREFIX}" PARENT_SCOPE)
    return()
  endif()
  file(GLOB markers "${VTRL_DEPS_PREFIX}/*/${VTRL_DEPS_MARKER}")
  if(NOT markers)
    message(FATAL_ERROR
      "No complete SDL3/Dear ImGui prefix under ${VTRL_DEPS_PREFIX}. "
      "Run `sudo scripts/deps.sh`, or configure with -DVTRL_BUILD_APPS=OFF.")
  endif()
  # Prefix folders are named by versions (sdl3-X_imgui-Y_inter-Z): newest sorts last.
  list(SORT markers COMPARE NATURAL ORDER DESCENDING)
  list(GET markers 0 newest)
  get_filename_component(dir "${newest}" DIRECTORY)
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

vtrl_newest_deps_prefix(VTRL_DEPS_DIR)
message(STATUS "SDL3, Dear ImGui and fonts from ${VTRL_DEPS_DIR}")

# Forget an SDL3 found in another prefix, so a newer prefix takes over on reconfigure.
string(FIND "${SDL3_DIR}" "${VTRL_DEPS_DIR}/" in_prefix)
if(NOT in_prefix EQUAL 0)
  unset(SDL3_DIR CACHE)
endif()
find_package(SDL3 3.2 REQUIRED CONFIG PATHS "${VTRL_DEPS_DIR}" NO_DEFAULT_PATH)
message(STATUS "SDL3 ${SDL3_VERSION}")

set(imgui_dir "${VTRL_DEPS_DIR}/imgui")
add_library(imgui STATIC
  ${imgui_dir}/imgui.cpp
  ${imgui_dir}/imgui_demo.cpp
  ${imgui_dir}/imgui_draw.cpp
  ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp
  ${imgui_dir}/backends/imgui_impl_sdl3.cpp
  ${imgui_dir}/backends/imgui_impl_sdlrenderer3.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${imgui_dir} ${imgui_dir}/backends)
target_link_libraries(imgui PUBLIC SDL3::SDL3)
target_compile_options(imgui PRIVATE -w)  # third-party code: its warnings are not ours

set(VTRL_FONT_REGULAR "${VTRL_DEPS_DIR}/fonts/Inter-Regular.ttf" CACHE FILEPATH
    "Inter Regular TrueType file the launcher embeds")
set(VTRL_FONT_SEMIBOLD "${VTRL_DEPS_DIR}/fonts/Inter-SemiBold.ttf" CACHE FILEPATH
    "Inter SemiBold TrueType file the launcher embeds")
foreach(font VTRL_FONT_REGULAR VTRL_FONT_SEMIBOLD)
  if(NOT EXISTS "${${font}}")
    message(FATAL_ERROR "${font} names a missing file: ${${font}}")
  endif()
endforeach()
