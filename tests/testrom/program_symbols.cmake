# Writes a program's code labels as constants, for tests that call the program's routines, and
# optionally the entries file those labels name: every label that begins with "computed_" is a
# place the program reaches only by a computed transfer, which a recording run must report.
# cmake -DNM=... -DELF=... -DSYMBOLS=... [-DNAMESPACE=...] [-DENTRIES=...] -P program_symbols.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/LabelFiles.cmake)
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
      pad_hex("${digits}" 6 padded)
      string(APPEND entries "${padded}\n")
    endif()
  endif()
endforeach()

write_label_files(${SYMBOLS} ${NAMESPACE} "${constants}" "${ENTRIES}" "${entries}")
