#pragma once
#include <cstdint>

namespace korvex {

struct Z80;

// Advances the Z80 until its cycle counter reaches the target.
void RunZ80(Z80& context, uint64_t target, uint32_t mode);

}  // namespace korvex
