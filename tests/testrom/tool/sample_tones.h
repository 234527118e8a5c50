#pragma once
#include <cstdint>
#include <vector>

namespace testrom {

// The QSound sample region as the chip reads it: signed 8-bit PCM in 64 KiB pages.
// Page 0 a sine and page 1 a square wave, both with a period of 64 samples, over addresses
// 0x0000-0x7FFF; silence above.
inline constexpr int kTonePeriod = 64;
inline constexpr int kToneSpan = 0x8000;

std::vector<uint8_t> BuildSampleRegion();

}  // namespace testrom
