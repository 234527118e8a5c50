#pragma once
#include <cstdint>

namespace korvex {

class Machine;

// What a frame's state hash covers: everything, the picture alone (runs whose timing
// differs), or everything but the Z80 and its own memory (driver against Z80 program).
enum class HashScope { Everything, PictureOnly, Game };

// zlib's CRC-32 over the processors, memories, registers and picture, in a fixed order.
uint32_t StateHash(const Machine& machine, HashScope scope);

}  // namespace korvex
