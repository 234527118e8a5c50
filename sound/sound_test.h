#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The sound test's made-up material: items written into the sound program's song table and
// commands posted as the 68000 program would post them, all drawn from one seeded generator.
namespace korvex {

// One draw: a 64-bit linear congruential step; the top 31 bits come out.
inline uint32_t SoundTestDraw(uint64_t& state) {
    state = state * 0x5851F42D4C957F2DULL + 0x14057B7EF767814FULL;
    return uint32_t(state >> 33);
}

// 150 made-up music, effect, single-note and sampled-sound items into the free entries of the
// song table, placed from 0x30000 on, after patching instrument records 40-59. Reads and writes
// stay inside `program`; items without a free entry or room are dropped.
void WriteSoundTestItems(uint64_t& state, std::vector<uint8_t>& program);

// One 16-byte command: a song command naming song `song_counter` (which then counts on), or a
// control command.
std::array<uint8_t, 16> ComposeSoundTestCommand(uint64_t& state, uint16_t& song_counter);

}  // namespace korvex
