# The game's set table: the names and CRC32s of the ROM set files the game checks, kept in one
# description file of four lines, "program", "graphics", "sound" and "samples", each followed by
# that list's words name:crc32 (lines starting with # are comments).
#
# Included from the top CMakeLists.txt: makes the INTERFACE target vtrl_set_table, whose
# include directory holds the generated set_table.h. The description is VTRL_SET_TABLE when it
# is set, otherwise the one the test set's build writes.
#
# Run as a script (cmake -DDESCRIPTION=... -DOUTPUT=... -P SetTable.cmake): writes set_table.h
# from the description, touching it only when its text changes.

function(vtrl_read_set_description path out_var)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "Set description ${path} does not exist")
  endif()
  file(STRINGS "${path}" lines)
  foreach(list_name program graphics sound samples)
    set(found_${list_name} FALSE)
  endforeach()
  set(declarations "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*(program|graphics|sound|samples)([ \t]+(.*))?$")
      message(FATAL_ERROR "Set description ${path}: a line must start with program, graphics, "
              "sound or samples: ${line}")
    endif()
    set(list_name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_3}" words)
    string(REPLACE "\\" "\\\\" words "${words}")
    string(REPLACE "\"" "\\\"" words "${words}")
    set(found_${list_name} TRUE)
    set(text_${list_name} "${words}")
  endforeach()
  foreach(list_name program graphics sound samples)
    if(NOT found_${list_name})
      message(FATAL_ERROR "Set description ${path} has no ${list_name} line")
    endif()
  endforeach()
  set(${out_var}
      "// Generated from ${path} by cmake/SetTable.cmake; do not edit.
#pragma once

namespace korvex {

inline constexpr const char kSetProgramFiles[] = \"${text_program}\";
inline constexpr const char kSetGraphicsFiles[] = \"${text_graphics}\";
inline constexpr const char kSetSoundFiles[] = \"${text_sound}\";
inline constexpr const char kSetSampleFiles[] = \"${text_samples}\";
inline constexpr const char kSetName[] = \"vtrl\";
inline constexpr const char kSetParentName[] = \"vtrl\";

}  // namespace korvex
"
      PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  vtrl_read_set_description("${DESCRIPTION}" header)
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL header)
    file(WRITE "${OUTPUT}" "${header}")
  endif()
  return()
endif()

set(_set_table_header ${CMAKE_BINARY_DIR}/generated/set_table.h)
if(VTRL_SET_TABLE)
  get_filename_component(_set_description "${VTRL_SET_TABLE}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  if(NOT EXISTS "${_set_description}")
    message(FATAL_ERROR "VTRL_SET_TABLE names ${_set_description}, which does not exist")
  endif()
else()
  set(_set_description ${CMAKE_BINARY_DIR}/tests/testrom/vtrl_set.txt)
  if(NOT VTRL_BUILD_TESTS)
    # The test set is built even without the tests: it is where the table comes from.
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/testrom ${CMAKE_BINARY_DIR}/tests/testrom)
  endif()
endif()

add_custom_command(
  OUTPUT ${_set_table_header}
  COMMAND ${CMAKE_COMMAND} -DDESCRIPTION=${_set_description} -DOUTPUT=${_set_table_header}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${_set_description} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Generating the set table from ${_set_description}"
  VERBATIM)
add_custom_target(vtrl_set_table_header DEPENDS ${_set_table_header})
if(NOT VTRL_SET_TABLE)
  add_dependencies(vtrl_set_table_header vtrl_testrom)
endif()

add_library(vtrl_set_table INTERFACE)
target_include_directories(vtrl_set_table INTERFACE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(vtrl_set_table vtrl_set_table_header)
