#pragma once
#include <cstdint>
#include <span>

namespace korvex {

// Moves the 64-bit units at even positions, in order, to the first half and those
// at odd positions to the second half. The count is a power of two.
void UnshuffleGraphics(std::span<uint64_t> units);

}  // namespace korvex
