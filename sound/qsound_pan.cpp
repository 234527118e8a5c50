/*
 * Builds the constant-power pan table during static initialisation: entry 0 is 16384, entry 16 is
 * about 11585, and entry 32 is 0.
 */
#include "sound/qsound_pan.h"

#include <cmath>

namespace korvex {

namespace {

std::array<int16_t, 33> MakePanCurve() {
    std::array<int16_t, 33> curve{};
    for (int i = 0; i <= 32; ++i) curve[i] = int16_t(std::lround(std::sqrt((32 - i) / 32.0) * 16384.0));
    return curve;
}

}  // namespace

const std::array<int16_t, 33> kQSoundPanCurve = MakePanCurve();

}  // namespace korvex
