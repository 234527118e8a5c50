/*
 * Fills a zeroed sample region with two signed 8-bit tones of period kTonePeriod, each kToneSpan
 * samples long: a sine of peak 100 from offset 0 and a ±64 square from 0x10000. The rest stays
 * silent.
 */
#include "sample_tones.h"

#include <cmath>
#include <numbers>

#include "set_layout.h"

namespace testrom {
namespace {

constexpr size_t kPageBytes = 0x10000;

int8_t SineSample(int i) {
    double phase = 2.0 * std::numbers::pi * (i % kTonePeriod) / kTonePeriod;
    return static_cast<int8_t>(std::lround(100.0 * std::sin(phase)));
}

// The first half of each period is +64 and the second half -64.
int8_t SquareSample(int i) { return (i % kTonePeriod) < kTonePeriod / 2 ? 64 : -64; }

}  // namespace

std::vector<uint8_t> BuildSampleRegion() {
    std::vector<uint8_t> region(kSampleRegionSize, 0);
    for (int i = 0; i < kToneSpan; ++i) {
        // Negative samples are stored as their two's complement byte.
        region[static_cast<size_t>(i)] = static_cast<uint8_t>(SineSample(i));
        region[kPageBytes + static_cast<size_t>(i)] = static_cast<uint8_t>(SquareSample(i));
    }
    return region;
}

}  // namespace testrom
