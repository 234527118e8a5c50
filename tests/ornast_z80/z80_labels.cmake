# Writes a Z80 program's labels (from z80asm --label) as constants for tests, and the entries
# file its "computed_" labels name: places reached only by a computed jump or return, which a
# recording run must report.
# cmake -DLABELS=... -DSYMBOLS=... -DNAMESPACE=... -DENTRIES=... -P z80_labels.cmake
file(STRINGS ${LABELS} lines)
set(constants "")
set(entries)
foreach(line ${lines})
  if(line MATCHES "^([A-Za-z0-9_]+):[ \t]+equ[ \t]+\\$([0-9a-fA-F]+)$")
    set(label ${CMAKE_MATCH_1})
    string(TOUPPER "${CMAKE_MATCH_2}" digits)
    string(APPEND constants "inline constexpr uint16_t ${label} = 0x${digits};\n")
    if(label MATCHES "^computed_")
      string(LENGTH "${digits}" length)
      math(EXPR zeros "4 - ${length}")
      string(REPEAT "0" ${zeros} padding)
      list(APPEND entries "${padding}${digits}")
    endif()
  endif()
endforeach()
list(SORT entries)
list(JOIN entries "\n" entries)
if(entries)
  string(APPEND entries "\n")
endif()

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
write_if_different(${ENTRIES} "# Places the game's code was seen to reach in ways the translator cannot follow\n${entries}")
