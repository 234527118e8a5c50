// The windowed run's timing: the audio queue's rate control and the frame deadline.
#include <gtest/gtest.h>

#include "frontend/audio_rate.h"
#include "frontend/frame_pacing.h"

namespace {

TEST(AudioRate, QueueSteeredTowards28Milliseconds) {
    const struct {
        int bytes, divisor;
        bool clear;
        double ratio, queued;
    } cases[] = {
        {0, 1, false, 0.986, 0.0},               // empty: 1.4 % slower
        {2692, 1, false, 1.0, 0.028},            // at the aim
        {4808, 1, false, 1.011, 0.05},
        {4808, 2, false, 1.02, 0.1},             // half speed: the queue counts double
        {9615, 1, false, 1.02, 0.1},             // at most 2 % faster
        {10576, 1, false, 1.02, 0.10999},        // just below the limit
        {19230, 1, true, 0.986, 0.0},            // 0.2 s: thrown away
        {6000, 2, true, 0.986, 0.0},
    };
    for (const auto& c : cases) {
        const port::AudioRate rate = port::ControlAudioRate(c.bytes, c.divisor);
        const std::string what = std::to_string(c.bytes) + " bytes at 1/" + std::to_string(c.divisor);
        EXPECT_EQ(rate.clear, c.clear) << what;
        EXPECT_NEAR(rate.ratio, c.ratio, 1e-4) << what;
        EXPECT_NEAR(rate.queued, c.queued, 1e-4) << what;
    }
}

TEST(FramePacing, DeadlineMovesByOneFrameAndNeverCatchesUpFar) {
    constexpr uint64_t P = port::kFramePeriodNs, kLimit = 100000000;
    const struct {
        uint64_t deadline, now, wait, next;
    } cases[] = {
        {0, 0, P, P},
        {1000, 5000, P - 4000, P + 1000},
        {0, P, 0, P},                                      // just in time
        {0, P + 50000000, 0, P},                           // late: the next frames run at once
        {0, P + kLimit, 0, P},                             // exactly 100 ms late: kept
        {0, P + kLimit + 1, 0, P + kLimit + 1},            // more: start again from now
        {0, 10000000000ull, 0, 10000000000ull},            // a ten-second stall
    };
    for (const auto& c : cases) {
        uint64_t deadline = c.deadline;
        EXPECT_EQ(port::NextFrameWait(deadline, c.now), c.wait) << c.now;
        EXPECT_EQ(deadline, c.next) << c.now;
    }
}

}  // namespace
