/*
 * Tests run_capture, which runs a program with a list of words and returns everything it writes to
 * standard output. The program runs in the caller's current folder, and its exit status is
 * ignored. If it cannot start or misses a time limit, the result is empty and the message says
 * why.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "launcher/core/run_capture.h"
#include "launcher/support/sandbox.h"

using namespace launchertest;
using namespace std::chrono_literals;

namespace {

TEST(RunCapture, PassesEveryWordUnchangedAndCollectsAllOutput) {
    Sandbox sandbox;
    // Program paths and words a shell would split, expand or choke on.
    const std::string program = sandbox.root() + "/it's a $HOME `game`/vtrl_app";
    write_executable(program, fake_game_script());
    // The empty last word must still arrive, as an empty line.
    const std::vector<std::string> words{"--list-features", "a b", "it's", "$PATH", "\"q\"", "*", ""};
    std::string message;
    const std::string output = run_capture(program, words, message);
    // The fake game's first line is its working folder, here the test's own current folder.
    std::string expected = std::filesystem::current_path().string() + "\n";
    for (const std::string& word : words) expected += word + "\n";
    EXPECT_EQ(output, expected);
    EXPECT_EQ(message, "");

    // Far more than one read's worth, and the exit status plays no part.
    write_executable(program, "#!/bin/sh\ni=0\nwhile [ $i -lt 5000 ]; do echo \"line $i\"; i=$((i+1)); done\nexit 7\n");
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(run_capture(program, {}, message), many);
    EXPECT_EQ(message, "");
}

TEST(RunCapture, AProgramThatDoesNotEndIsStoppedAtTheLimit) {
    Sandbox sandbox;
    const std::string program = sandbox.root() + "/vtrl_app";
    // One script keeps its output open, which blocks a reader waiting for end of output. The other
    // closes its output but never exits. Both must be stopped at the limit.
    const char* scripts[] = {
        "#!/bin/sh\necho partial\nexec /bin/sleep 30\n",  // hangs with its output open
        "#!/bin/sh\nexec >&-\nexec /bin/sleep 30\n",     // closes its output, then hangs
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        write_executable(program, script);
        std::string message;
        const auto began = std::chrono::steady_clock::now();
        // Output already written, "partial", is dropped; a timed-out run gives an empty string.
        EXPECT_EQ(run_capture(program, {"--list-features"}, message, 300ms), "");
        // Five seconds is far above the 300 ms limit but far below the 30-second sleep, so passing
        // means the program was stopped.
        EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
        EXPECT_EQ(message, "The game program did not answer in time and was stopped.");
    }
}

TEST(RunCapture, AProgramThatCannotStartGivesNothing) {
    Sandbox sandbox;
    std::string message;
    EXPECT_EQ(run_capture(sandbox.root() + "/missing", {"--list-features"}, message), "");
    // 2 is the error number for a file that does not exist.
    EXPECT_EQ(message, "The game program could not be started (2).");
}

}  // namespace
