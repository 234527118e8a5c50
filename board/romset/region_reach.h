#pragma once
#include <cstdint>

namespace korvex {

// How many bytes of each region the board can ever read. A file longer than its region's
// reach cannot be one of the set's: it is refused by its size, before any of it is read.
inline constexpr uint64_t kProgramReach = 0x400000;        // 68000 program space: 0x000000-0x3FFFFF
inline constexpr uint64_t kGraphicsReach = 0x40000 * 128;  // 18-bit sprite tile codes, 128 bytes a tile
inline constexpr uint64_t kSoundProgramReach = 0x1000000;  // the sound driver's 24-bit data addresses
inline constexpr uint64_t kSamplesReach = 0x8000ull * 0x10000;  // 15-bit QSound pages of 64 KiB

}  // namespace korvex
