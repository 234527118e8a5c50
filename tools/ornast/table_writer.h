#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ornast {

// One block: where it starts, one past its last byte, and the routine that holds it.
struct TableRow {
    uint32_t start = 0;
    uint32_t end = 0;
    std::string routine;
};

// Everything the five table views publish. Rows are written in the order given, which must be
// ascending by start.
struct Tables {
    std::vector<TableRow> m68k;
    std::vector<TableRow> z80;
    std::vector<uint32_t> known_hooks;
};

// The C++ source of the five views the run-time links against.
std::string tables_source(const Tables& tables);

}  // namespace ornast
