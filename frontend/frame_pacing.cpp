/*
 * Advances a frame deadline by one fixed period, snapping it to now when far behind.
 */
#include "frontend/frame_pacing.h"

namespace port {

uint64_t NextFrameWait(uint64_t& deadline, uint64_t now) {
    deadline += kFramePeriodNs;
    if (now < deadline) return deadline - now;
    if (now - deadline > kCatchUpLimitNs) deadline = now;
    return 0;
}

}  // namespace port
