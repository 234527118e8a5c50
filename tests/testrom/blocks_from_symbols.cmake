# Writes block tables for the test program from its code labels: one block per label,
# running to the next label. Routines are stand-ins that must never run, so the tables
# serve the blocks mode (which uses only where blocks start and what they cover).
# Also writes the labels' addresses as constants, for tests that call the program's routines.
# cmake -DNM=... -DELF=... -DBIN=... -DOUT=... -DSYMBOLS=... -P blocks_from_symbols.cmake
execute_process(COMMAND ${NM} -n --defined-only ${ELF} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${ELF}")
endif()
file(SIZE ${BIN} program_size)
math(EXPR program_size "(${program_size} + 1) / 2 * 2")

string(REPLACE "\n" ";" lines "${symbols}")
set(starts)
set(constants "")
foreach(line ${lines})
  if(line MATCHES "^([0-9a-fA-F]+) [tT] ([A-Za-z0-9_]+)$")
    string(APPEND constants "inline constexpr uint32_t ${CMAKE_MATCH_2} = 0x${CMAKE_MATCH_1};\n")
    math(EXPR address "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
    math(EXPR odd "${address} % 2")
    if(odd EQUAL 0 AND address LESS program_size)
      list(APPEND starts ${address})
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES starts)

set(entries "")
set(ranges "")
list(LENGTH starts count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET starts ${i} start)
  math(EXPR next "${i} + 1")
  if(next LESS count)
    list(GET starts ${next} end)
  else()
    set(end ${program_size})
  endif()
  math(EXPR start_hex "${start}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR end_hex "${end}" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND entries "    {${start_hex}, NeverRuns},\n")
  string(APPEND ranges "    {${start_hex}, ${end_hex}},\n")
endforeach()

file(WRITE ${OUT}.tmp "// Generated from the test program's labels; do not edit.
#include \"translated/block_lookup.h\"

namespace {
void NeverRuns(korvex::M68K& context) { korvex::FatalNoBlock(context, 0); }
const korvex::BlockEntry kEntries[] = {
${entries}};
const korvex::BlockRange kRanges[] = {
${ranges}};
}  // namespace

namespace korvex {
const TableView<BlockEntry> BlockEntries{kEntries, ${count}};
const TableView<BlockRange> BlockRanges{kRanges, ${count}};
const TableView<uint32_t> KnownHooks{nullptr, 0};
const TableView<SoundBlockEntry> SoundBlockEntries{nullptr, 0};
const TableView<SoundBlockRange> SoundBlockRanges{nullptr, 0};
}  // namespace korvex
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

file(WRITE ${SYMBOLS}.tmp "// Generated from the test program's labels; do not edit.
#pragma once
#include <cstdint>

namespace testrom_symbols {
${constants}}  // namespace testrom_symbols
")
file(COPY_FILE ${SYMBOLS}.tmp ${SYMBOLS} ONLY_IF_DIFFERENT)
file(REMOVE ${SYMBOLS}.tmp)
