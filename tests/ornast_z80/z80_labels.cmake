# Writes a Z80 program's labels (from z80asm --label) as constants for tests, and the entries
# file its "computed_" labels name: places reached only by a computed jump or return, which a
# recording run must report.
# cmake -DLABELS=... -DSYMBOLS=... -DNAMESPACE=... -DENTRIES=... -P z80_labels.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LabelFiles.cmake)
file(STRINGS ${LABELS} lines)
set(constants "")
set(entries)
foreach(line ${lines})
  if(line MATCHES "^([A-Za-z0-9_]+):[ \t]+equ[ \t]+\\$([0-9a-fA-F]+)$")
    set(label ${CMAKE_MATCH_1})
    string(TOUPPER "${CMAKE_MATCH_2}" digits)
    string(APPEND constants "inline constexpr uint16_t ${label} = 0x${digits};\n")
    if(label MATCHES "^computed_")
      pad_hex("${digits}" 4 padded)
      list(APPEND entries "${padded}")
    endif()
  endif()
endforeach()
list(SORT entries)
list(JOIN entries "\n" entries)
if(entries)
  string(APPEND entries "\n")
endif()

write_label_files(${SYMBOLS} ${NAMESPACE} "${constants}" ${ENTRIES} "${entries}")
