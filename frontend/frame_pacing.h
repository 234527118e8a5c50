#pragma once
#include <cstdint>

namespace port {

// One frame of the board: 262 lines of 1024 cycles at 16 MHz.
constexpr uint64_t kFramePeriodNs = 16768000;
// Later than this, the next frame starts from now instead of catching up.
constexpr uint64_t kCatchUpLimitNs = 100000000;

// Moves the deadline one frame on and returns how long to wait from `now` for it (0 when
// it has passed; more than the limit late, the deadline becomes `now`).
uint64_t NextFrameWait(uint64_t& deadline, uint64_t now);

}  // namespace port
