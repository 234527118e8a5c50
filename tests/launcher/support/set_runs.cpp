/*
 * Runs the game app or a launcher copy once, optionally within an address-space limit through
 * prlimit(1), and checks its exit status, standard error and stored settings with gtest
 * expectations.
 */
#include "launcher/support/set_runs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/support/processes.h"

namespace fs = std::filesystem;

namespace launchertest {

ProcessResult run_within(unsigned long long address_space, const std::string& program, std::vector<std::string> words,
                         const std::vector<std::string>& environment, int seconds) {
    if (address_space == 0) return run_process(program, words, environment, seconds);
    // Becomes prlimit --as=N -- program words…, and the whole stays under timeout(1) through
    // run_process.
    words.insert(words.begin(), {"--as=" + std::to_string(address_space), "--", program});
    return run_process("/usr/bin/prlimit", words, environment, seconds);
}

void expect_game_on_set(const std::string& app, const std::string& set, const std::string& reason,
                        unsigned long long address_space, int seconds) {
    const ProcessResult run = run_within(address_space, app, {"--headless", "--rom", set, "--frames", "1"},
                                         with_sanitizer_settings({}), seconds);
    // An empty reason is always found, so then only exit status 0 is checked.
    EXPECT_EQ(run.status, reason.empty() ? 0 : 1) << run.error_output;
    EXPECT_NE(run.error_output.find(reason), std::string::npos) << run.error_output;
}

void SetStoringLauncher::expect_start_keeping(const std::string& set, unsigned long long address_space, int seconds) {
    store_launcher_ini("[game]\nrom=" + set + "\n");
    std::vector<std::string> variables = environment();
    variables.push_back("SDL_VIDEO_DRIVER=offscreen");
    // Removed first, so the picture's existence proves this run drew it.
    fs::remove(picture("start"));
    const ProcessResult run =
        run_within(address_space, launcher_, {"--press", "", "--screenshot", in("start")}, variables, seconds);
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(fs::exists(picture("start")));
    EXPECT_EQ(stored("launcher.ini", "game", "rom"), set);
}

}  // namespace launchertest
