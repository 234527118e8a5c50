# Writes a program's code labels as constants, for tests that call the program's routines, and
# optionally the entries file those labels name: every label that begins with "computed_" is a
# place the program reaches only by a computed transfer, which a recording run must report.
# cmake -DNM=... -DELF=... -DSYMBOLS=... [-DNAMESPACE=...] [-DENTRIES=...] -P program_symbols.cmake
if(NOT NAMESPACE)
  set(NAMESPACE testrom_symbols)
endif()
execute_process(COMMAND ${NM} -n --defined-only ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${ELF}")
endif()

string(REPLACE "\n" ";" lines "${symbols}")
set(constants "")
set(entries "")
foreach(line ${lines})
  if(line MATCHES "^([0-9a-fA-F]+) [tT] ([A-Za-z0-9_]+)$")
    set(value ${CMAKE_MATCH_1})
    set(label ${CMAKE_MATCH_2})
    string(APPEND constants "inline constexpr uint32_t ${label} = 0x${value};\n")
    if(label MATCHES "^computed_")
      math(EXPR address "0x${value}" OUTPUT_FORMAT HEXADECIMAL)
      string(SUBSTRING "${address}" 2 -1 digits)
      string(TOUPPER "${digits}" digits)
      string(LENGTH "${digits}" length)
      math(EXPR zeros "6 - ${length}")
      string(REPEAT "0" ${zeros} padding)
      string(APPEND entries "${padding}${digits}\n")
    endif()
  endif()
endforeach()

function(write_if_different path text)
  file(WRITE ${path}.tmp "${text}")
  file(COPY_FILE ${path}.tmp ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.tmp)
endfunction()

write_if_different(${SYMBOLS} "// Generated from the program's labels; do not edit.
#pragma once
#include <cstdint>

namespace ${NAMESPACE} {
${constants}}  // namespace ${NAMESPACE}
")
if(ENTRIES)
  write_if_different(${ENTRIES} "# Places the game's code was seen to reach in ways the translator cannot follow\n${entries}")
endif()
