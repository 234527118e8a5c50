// The windowed run's pacing on SDL's dummy drivers: how long 120 frames take against 120
// periods of the board's frame (16,768,000 ns), paced and --unthrottled. The clock runs from
// the end of frame 10 to the end of frame 130, so SDL's start-up is not counted.
// Usage: paced_run_app_bench [ROM set] (the test set by default).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/frame_pacing.h"
#include "frontend/runner.h"
#include "frontend/windowed_run.h"
#include "menu/feature_registry.h"

namespace {

constexpr uint64_t kFrames = 120, kFrom = 10;

using Clock = std::chrono::steady_clock;

// Frames seen by the post-frame hook, and when frame kFrom and the last one ended.
uint64_t g_frames = 0;
Clock::time_point g_from, g_to;
port::MachineHook g_play_aids = nullptr;

void TimeFrame(korvex::Machine& machine) {
    if (g_play_aids != nullptr) g_play_aids(machine);
    ++g_frames;
    if (g_frames == kFrom) g_from = Clock::now();
    if (g_frames == kFrom + kFrames) g_to = Clock::now();
}

// Seconds the run took from frame kFrom to frame kFrom + kFrames; negative on failure.
double TimedRun(const std::string& rom, bool unthrottled) {
    port::Runner runner;
    runner.options.rom = rom;
    runner.options.frames = kFrom + kFrames;
    runner.options.unthrottled = unthrottled;
    std::string message;
    if (!runner.Open(message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return -1;
    }
    port::MachineHook& hook = port::feature_registry().post_frame;
    if (hook != &TimeFrame) g_play_aids = hook;
    hook = &TimeFrame;
    g_frames = 0;
    if (port::RunWindowed(runner) != 0 || g_frames != kFrom + kFrames) return -1;
    return std::chrono::duration<double>(g_to - g_from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string rom = argc > 1 ? argv[1] : VTRL_TESTROM_DIR "/vtrl.zip";
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    const double real_time = double(kFrames * port::kFramePeriodNs) / 1e9;
    const double paced = TimedRun(rom, false);
    const double unthrottled = TimedRun(rom, true);
    if (paced < 0 || unthrottled < 0) return 1;
    std::printf("paced: %llu frames in %.4f s, %.2f%% of their real time %.4f s\n",
                static_cast<unsigned long long>(kFrames), paced, paced / real_time * 100, real_time);
    std::printf("unthrottled: %llu frames in %.4f s, %.1f times real time\n",
                static_cast<unsigned long long>(kFrames), unthrottled, real_time / unthrottled);
    return 0;
}
