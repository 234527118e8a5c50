#pragma once
#include <array>
#include <cstdint>

namespace korvex {

// Constant-power pan gains: entry i = sqrt((32 - i) / 32) x 16384. Index k is the left gain
// and 32 - k the right gain. Filled once at program start.
extern const std::array<int16_t, 33> kQSoundPanCurve;

}  // namespace korvex
