#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tools/ornast/chunk_writer.h"
#include "tools/ornast/table_writer.h"
#include "tools/ornast/z80_analyse.h"

namespace ornast {

// The sound program through decode, analysis and emission: its routines in entry order, ready
// for the chunk writer, and its table rows.
struct Z80Translation {
    std::vector<ChunkItem> routines;
    std::vector<TableRow> rows;
    size_t hand_offs = 0;  // port instructions left to the interpreter
    std::vector<uint32_t> ignored_entries;
};

Z80Translation translate_z80(const Z80Inputs& inputs);

// Where the sound routines go: files z80_NNN.cpp in `directory`, 16 routines a file.
ChunkLayout z80_chunk_layout(const std::string& directory, uint32_t files);

}  // namespace ornast
