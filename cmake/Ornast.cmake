# vtrl_translate(NAME (BINARY FILE | ROM PATH) [ENTRIES FILE] [HOOKS FILE]
#                [FILES N] [PER_FILE K] [DEPENDS ...])
#
# Runs the translator ornast at build time on a raw 68000 program (BINARY) or a ROM set checked
# against the game's set table (ROM), with an optional entries file and known-hooks file, and
# makes NAME an OBJECT library of what it writes into ${CMAKE_CURRENT_BINARY_DIR}/NAME/: the
# routines in FILES files m68k_000.cpp ... of up to PER_FILE routines each (default 1 and 64;
# ornast stops when they do not suffice) and the five table views in tables.cpp. A program
# that links NAME runs that translated code: its tables take the place of the empty ones.
# ornast leaves unchanged files alone, so only changed routines are compiled again.
function(vtrl_translate name)
  cmake_parse_arguments(ARG "" "BINARY;ROM;ENTRIES;HOOKS;FILES;PER_FILE" "DEPENDS" ${ARGN})
  if(NOT ARG_FILES)
    set(ARG_FILES 1)
  endif()
  if(NOT ARG_PER_FILE)
    set(ARG_PER_FILE 64)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(inputs ${ARG_DEPENDS})
  if(ARG_BINARY)
    set(args --binary ${ARG_BINARY})
    list(APPEND inputs ${ARG_BINARY})
  elseif(ARG_ROM)
    set(args --rom ${ARG_ROM})
    if(NOT IS_DIRECTORY ${ARG_ROM})
      list(APPEND inputs ${ARG_ROM})
    endif()
  else()
    message(FATAL_ERROR "vtrl_translate(${name}) needs BINARY or ROM")
  endif()
  foreach(kind ENTRIES HOOKS)
    if(ARG_${kind})
      string(TOLOWER ${kind} option)
      list(APPEND args --${option} ${ARG_${kind}})
      list(APPEND inputs ${ARG_${kind}})
    endif()
  endforeach()

  set(sources ${dir}/tables.cpp)
  math(EXPR last "${ARG_FILES} - 1")
  foreach(index RANGE ${last})
    string(LENGTH "${index}" digits)
    math(EXPR zeros "3 - ${digits}")
    string(REPEAT "0" ${zeros} padding)
    list(APPEND sources ${dir}/m68k_${padding}${index}.cpp)
  endforeach()

  add_custom_command(
    OUTPUT ${dir}/ornast.stamp
    BYPRODUCTS ${sources}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ornast ${args} --out ${dir} --files ${ARG_FILES} --per-file ${ARG_PER_FILE}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/ornast.stamp
    DEPENDS ornast ${inputs}
    COMMENT "Translating the 68000 program for ${name}"
    VERBATIM)
  add_custom_target(${name}_sources DEPENDS ${dir}/ornast.stamp)
  add_library(${name} OBJECT ${sources})
  add_dependencies(${name} ${name}_sources)
  target_link_libraries(${name} PUBLIC vtrl_board)
endfunction()
