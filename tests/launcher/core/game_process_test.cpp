/*
 * Tests GameProcess, which starts the game program in a given data folder, sends its output to a
 * log file, and watches it from a background waiter. The fake game's log shows its working folder,
 * then each argument on its own line. FAKE_EXIT, FAKE_SIGNAL and FAKE_SLEEP in the sandbox
 * environment choose how it ends. The tests check exit codes, the SDL user event pushed at the
 * end, refusal of a second start, start errors, relative paths, log truncation, and that
 * destroying the object leaves the game running.
 */
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "launcher/core/game_process.h"
#include "launcher/support/sandbox.h"

namespace fs = std::filesystem;
using namespace launchertest;
using namespace std::chrono_literals;

namespace {

class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = sandbox_.root() + "/vtrl_app";
        write_executable(program_, fake_game_script());
        fs::create_directories(sandbox_.data());
        log_ = sandbox_.root() + "/game.log";
    }

    // Waits for the waiter to see the end, at most ten seconds.
    bool wait_until_stopped(const GameProcess& game) {
        // 1000 polls of 10 ms give the ten-second limit. The result is checked, so a run that
        // never ends fails the assertion instead of hanging the test.
        for (int i = 0; i < 1000 && game.running(); ++i) std::this_thread::sleep_for(10ms);
        return !game.running();
    }

    Sandbox sandbox_;
    std::string program_;
    std::string log_;
};

TEST_F(GameProcessTest, ExitCodesComeBackAfterTheRunEnds) {
    struct Case {
        const char* exit_code;
        const char* signal;
        int expected;
    };
    // Runs ended by KILL or TERM report -1, since a signal leaves no exit code. 255 checks the top
    // of the exit-status byte.
    const Case cases[] = {{"3", nullptr, 3}, {"0", nullptr, 0}, {"255", nullptr, 255}, {"0", "KILL", -1}, {"0", "TERM", -1}};
    GameProcess game;  // one object for every run: each start joins the last waiter
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        sandbox_.set_environment("FAKE_EXIT", c.exit_code);
        sandbox_.set_environment("FAKE_SIGNAL", c.signal);
        std::string message = "untouched";
        ASSERT_TRUE(game.start(program_, {"--rom", "a b"}, sandbox_.data(), message, log_));
        // A successful start leaves the message untouched; it is written only on failure.
        EXPECT_EQ(message, "untouched");
        ASSERT_TRUE(wait_until_stopped(game));
        EXPECT_EQ(game.exit_code(), c.expected);
        // "a b" arrives as one line, so the word reaches the program whole rather than being split
        // by a shell.
        EXPECT_EQ(read_lines(log_), (std::vector<std::string>{sandbox_.data(), "--rom", "a b"}));
    }
}

// The launcher's loop only waits for events while the game runs: the end wakes it, with the
// exit code already in place.
TEST_F(GameProcessTest, TheEndWakesAWaitingLoopWithTheCodeInPlace) {
    // The event subsystem must be up for the waiter's SDL_EVENT_USER to reach this queue.
    ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
    // The 0.3 s delay makes sure the loop below is already waiting when the game ends.
    sandbox_.set_environment("FAKE_SLEEP", "0.3");
    sandbox_.set_environment("FAKE_EXIT", "7");
    GameProcess game;
    std::string message;
    ASSERT_TRUE(game.start(program_, {}, sandbox_.data(), message, log_));
    SDL_Event event;
    bool woken = false;
    while (!woken && SDL_WaitEventTimeout(&event, 10000)) woken = event.type == SDL_EVENT_USER;
    EXPECT_TRUE(woken);
    // Once the event is seen, running() is false and the code is 7, so the waiter records both
    // before it pushes the event.
    EXPECT_FALSE(game.running());
    EXPECT_EQ(game.exit_code(), 7);
    SDL_Quit();
}

TEST_F(GameProcessTest, ASecondStartWhileRunningIsRefused) {
    // One second keeps the first run alive while the second start is tried.
    sandbox_.set_environment("FAKE_SLEEP", "1");
    GameProcess game;
    std::string message;
    ASSERT_TRUE(game.start(program_, {"first"}, sandbox_.data(), message, log_));
    EXPECT_TRUE(game.running());
    EXPECT_FALSE(game.start(program_, {"second"}, sandbox_.data(), message, log_));
    EXPECT_EQ(message, "The game is already running.");
    ASSERT_TRUE(wait_until_stopped(game));
    // The log's last line is "first", which shows the refused start never ran the program.
    EXPECT_EQ(read_lines(log_).back(), "first");
}

TEST_F(GameProcessTest, StartFailuresGiveTheErrorNumber) {
    struct Case {
        std::string program, folder, log;
    };
    const std::string missing = sandbox_.root() + "/nowhere";
    // A missing program, a missing folder, an empty folder name and a log inside a missing folder
    // all report error number 2.
    const Case cases[] = {
        {missing + "/vtrl_app", sandbox_.data(), log_},
        {program_, missing, log_},
        {program_, "", log_},
        {program_, sandbox_.data(), missing + "/game.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " in " + c.folder + " logging to " + c.log);
        GameProcess game;
        std::string message;
        EXPECT_FALSE(game.start(c.program, {}, c.folder, message, c.log));
        EXPECT_EQ(message, "The game could not be started (2).");
        EXPECT_FALSE(game.running());
    }
}

TEST_F(GameProcessTest, RelativePathsNameTheSameFilesFromTheDataFolder) {
    const fs::path before = fs::current_path();
    // The program and log names are relative to the current folder at start, even though the game
    // runs in the data folder. The folder is restored straight after start.
    fs::current_path(sandbox_.root());
    GameProcess game;
    std::string message;
    const bool started = game.start("vtrl_app", {}, sandbox_.data(), message, "game.log");
    fs::current_path(before);
    ASSERT_TRUE(started) << message;
    ASSERT_TRUE(wait_until_stopped(game));
    // log_ is the absolute path of the same game.log, so this confirms the relative name was taken
    // from the sandbox root.
    EXPECT_EQ(read_lines(log_), std::vector<std::string>{sandbox_.data()});
}

TEST_F(GameProcessTest, TheLogIsEmptiedAtEveryStart) {
    // The log is filled with 10000 bytes, far more than the run writes, so any leftover would
    // show.
    write_text(log_, std::string(10000, 'x'));
    GameProcess game;
    std::string message;
    ASSERT_TRUE(game.start(program_, {}, sandbox_.data(), message, log_));
    ASSERT_TRUE(wait_until_stopped(game));
    EXPECT_EQ(read_text(log_), sandbox_.data() + "\n");
}

TEST_F(GameProcessTest, ClosingWhileTheGameRunsLeavesItRunning) {
    const std::string marker = sandbox_.root() + "/ended";
    // This script sleeps one second and then creates the file named by its first argument.
    write_executable(program_, "#!/bin/sh\n/bin/sleep 1\n: > \"$1\"\n");
    const auto began = std::chrono::steady_clock::now();
    {
        GameProcess game;
        std::string message;
        // Leaving this block destroys game while the script is still sleeping.
        ASSERT_TRUE(game.start(program_, {marker}, sandbox_.data(), message, log_));
    }
    // Destruction returns well within the script's one second, so it does not wait for the game.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
    EXPECT_FALSE(fs::exists(marker));
    // The marker is given up to five seconds to appear. Its arrival shows the game kept running
    // after the object was gone and finished normally.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(fs::exists(marker));
}

}  // namespace
