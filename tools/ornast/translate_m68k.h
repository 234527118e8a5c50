#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tools/ornast/chunk_writer.h"
#include "tools/ornast/m68k_analyse.h"
#include "tools/ornast/table_writer.h"

namespace ornast {

// The 68000 program through decode, analysis and emission: its routines in entry order,
// ready for the chunk writer, and its table rows.
struct M68KTranslation {
    std::vector<ChunkItem> routines;
    std::vector<TableRow> rows;
    size_t hand_offs = 0;  // instructions left to the interpreter
    std::vector<uint32_t> ignored_entries;
};

M68KTranslation translate_m68k(const M68KInputs& inputs);

// Where the 68000 routines go: files m68k_NNN.cpp in `directory`.
ChunkLayout m68k_chunk_layout(const std::string& directory, uint32_t files, uint32_t per_file);

}  // namespace ornast
