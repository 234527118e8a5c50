// vtrl_app: the game program, and its own test harness when run headless.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include <SDL3/SDL.h>

#include "frontend/headless_run.h"
#include "frontend/launcher_handover.h"
#include "frontend/options.h"
#include "frontend/run_stats.h"
#include "frontend/runner.h"
#include "frontend/stop_signals.h"
#include "frontend/windowed_run.h"
#include "menu/feature_listing.h"
#include "translated/rewrite_registry.h"

namespace {

constexpr char kTitle[] = "Vantorel";
constexpr char kLauncherHint[] = "\n\nStart the game with its launcher (vtrl-launcher), which passes it your ROM set.";

uint64_t NowNs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace

int main(int argc, char** argv) {
    const bool no_arguments = argc <= 1;
    if (no_arguments && port::HandOverToLauncher()) return 0;
    // A reader that goes away fails the write (EPIPE) in place of ending the game before its
    // end-of-run writes. Set after the hand-over, so the launcher starts with the default.
    std::signal(SIGPIPE, SIG_IGN);

    port::Runner runner;
    switch (port::ParseOptions(argc, argv, runner.options)) {
    case port::ParseResult::Usage:
        port::PrintUsage(stderr);
        return 2;
    case port::ParseResult::ListFeatures: {
        const std::string listing = port::feature_listing();
        std::fwrite(listing.data(), 1, listing.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    case port::ParseResult::Run:
        break;
    }

    std::string message;
    if (!port::CheckOptionValues(runner.options, message)) {
        std::fprintf(stderr, "%s: %s\n", kTitle, message.c_str());
        return 2;
    }
    if (!runner.Open(message)) {
        if (no_arguments) message += kLauncherHint;
        std::fprintf(stderr, "%s: %s\n", kTitle, message.c_str());
        if (!runner.options.headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, message.c_str(), nullptr);
        return 1;
    }

    port::CatchStopSignals();  // from here on there is a run whose writes a signal must not lose
    const uint64_t start = NowNs();
    int result = runner.options.headless ? port::RunHeadless(runner) : port::RunWindowed(runner);
    runner.machine->FinishSoundCheck();  // a difference ends the process here with code 3
    if (runner.options.stats) port::PrintStats(runner, NowNs() - start);
    runner.Finish();
    if (runner.options.check_rewrites && !korvex::ReportRewrites()) result = 4;
    return result;
}
