#pragma once
#include <cstdint>
#include <vector>

namespace korvex {

// The loaded set: five regions in the order the board expects them.
struct RomSet {
    std::vector<uint8_t> program;        // 68000 data reads, big-endian words
    std::vector<uint8_t> program_image;  // what the 68000 fetches as instructions: the program, byte for byte
    std::vector<uint8_t> graphics;       // tiles and sprites as the video reads them
    std::vector<uint8_t> sound_program;  // Z80 program, bytes as stored
    std::vector<uint8_t> samples;        // QSound sample data, byte pairs exchanged
};

}  // namespace korvex
