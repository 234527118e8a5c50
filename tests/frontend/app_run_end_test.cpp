// How a run of vtrl_app ends when it is not let reach its end: SIGINT, SIGTERM and SIGHUP end
// it after a frame with every end-of-run write, headless and in a window, and a second one
// ends it at once; a kill -9 or a lost display loses at most the last second's change to the
// EEPROM, which is written once the game has left it alone for a second of frames.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"
#include "support/app_process.h"
#include "support/xvfb_display.h"
#include "support/xvfb_test.h"

namespace {

using apptest::ReadFile;

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

// The test program adds one to EEPROM word 0 at start-up: a blank chip's 0xFFFF becomes 0.
std::string EepromWith(uint16_t word0) {
    std::string bytes(128, '\xFF');
    bytes[0] = char(word0 & 0xFF);
    bytes[1] = char(word0 >> 8);
    return bytes;
}

bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

size_t Lines(const std::string& path) {
    const std::string text = ReadFile(path);
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

// Every line of the hash log whole, frames 1 to N in order.
void ExpectWholeHashLog(const std::string& path) {
    const std::string text = ReadFile(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    size_t frame = 1;
    for (size_t at = 0; at < text.size(); ++frame) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        EXPECT_EQ(line.substr(0, line.find(' ')), std::to_string(frame)) << line;
        EXPECT_EQ(line.size(), line.find(' ') + 9) << line;
        at = end + 1;
    }
}

ino_t Inode(const std::string& path) {
    struct stat there {};
    return stat(path.c_str(), &there) == 0 ? there.st_ino : 0;
}

// vtrl_app in `folder`, headless (running as fast as it goes) or in a window on the display
// DISPLAY names, with no last frame; its EEPROM file, recorded movie and hash log there.
class GameRun {
public:
    GameRun(const std::string& folder, bool window, const std::string& shell_prefix = "") : folder_(folder) {
        apptest::Launch launch;
        launch.folder = folder;
        launch.arguments = {"--rom", kSet, "--eeprom", "eeprom.bin", "--record", "movie.txt", "--hash-log", "hash.txt"};
        if (window) {
            launch.arguments.insert(launch.arguments.end(), {"--renderer", "sdl"});
            launch.set_env = {"SDL_AUDIO_DRIVER=dummy"};
            launch.unset_env = {"SDL_VIDEO_DRIVER", "KORVEX_HIDDEN_WINDOW"};
        } else {
            launch.arguments.push_back("--headless");
        }
        std::string program = VTRL_APP;
        if (!shell_prefix.empty()) {
            // sh -c 'PREFIX; exec "$0" "$@"' vtrl_app ARGUMENTS...
            launch.arguments.insert(launch.arguments.begin(), {"-c", shell_prefix + "; exec \"$0\" \"$@\"", program});
            program = "/bin/sh";
        }
        process_ = apptest::Start(program, launch);
        pid_ = apptest::ProgramPid(process_);
    }
    ~GameRun() {
        if (process_.pid != 0) Stop(SIGKILL);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    size_t Frames() const { return Lines(Path("hash.txt")); }
    bool WaitForFrames(size_t frames) const {
        return WaitFor([&] { return Frames() >= frames; });
    }
    bool Running() const { return pid_ > 0 && kill(pid_, 0) == 0; }
    // Whether its main thread waits for room in a pipe, as the kernel names the place.
    bool WritingIntoAPipe() const {
        return ReadFile("/proc/" + std::to_string(pid_) + "/wchan").find("pipe_write") != std::string::npos;
    }
    void Signal(int signal_number) const {
        if (pid_ > 0) kill(pid_, signal_number);
    }
    // Sends the signal and waits for the end; a run that does not end within a minute is
    // killed (and then ends with no code).
    apptest::ProcessResult Stop(int signal_number) {
        Signal(signal_number);
        if (!WaitFor([&] { return !Running(); })) Signal(SIGKILL);
        return apptest::Finish(process_);
    }

private:
    std::string folder_;
    apptest::RunningProcess process_;
    int pid_ = 0;
};

class RunEnd : public apptest::XvfbTest {};

// Each signal, in each mode, ends the run with code 0 after a whole frame, and the EEPROM
// file, the recorded movie and the hash log are written as at a run's last frame.
TEST_F(RunEnd, EachStopSignalEndsTheRunWithItsWrites) {
    for (const bool window : {false, true}) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(window ? "window, " : "headless, ") + strsignal(signal_number));
            testfiles::TempFolder folder;
            GameRun run(folder.Path(), window);
            ASSERT_TRUE(run.WaitForFrames(10));
            const apptest::ProcessResult ended = run.Stop(signal_number);
            EXPECT_EQ(ended.exit_code, 0) << ended.err;
            EXPECT_EQ(ReadFile(run.Path("eeprom.bin")), EepromWith(0x0000));
            EXPECT_FALSE(ReadFile(run.Path("movie.txt")).empty());
            ExpectWholeHashLog(run.Path("hash.txt"));
        }
    }
}

// Run with SIGHUP ignored, as nohup does: the hang-up passes it by, a SIGTERM ends it.
TEST_F(RunEnd, ASignalIgnoredAtTheStartStaysIgnored) {
    GameRun run(folder_.Path(), false, "trap '' HUP");
    ASSERT_TRUE(run.WaitForFrames(10));
    run.Signal(SIGHUP);
    const size_t frames = run.Frames();
    EXPECT_TRUE(run.WaitForFrames(frames + 200));
    EXPECT_TRUE(run.Running());
    const apptest::ProcessResult ended = run.Stop(SIGTERM);
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_FALSE(ReadFile(run.Path("movie.txt")).empty());
}

// A run stuck writing its hash log into a FIFO whose reader reads nothing: the first signal
// only asks for an end that never comes, a second (of any of the three) ends the program at
// once, as that signal's default action does. The EEPROM file written while it ran stays whole.
TEST_F(RunEnd, ASecondSignalEndsAStuckRunAtOnce) {
    const struct {
        bool window;
        int first;
        int second;
    } cases[] = {{false, SIGTERM, SIGTERM}, {true, SIGINT, SIGINT}, {false, SIGHUP, SIGINT}, {true, SIGTERM, SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window ? "window, " : "headless, ") + strsignal(c.first) + ", then " +
                     strsignal(c.second));
        testfiles::TempFolder folder;
        const std::string hash_log = folder.Path() + "/hash.txt";
        ASSERT_EQ(mkfifo(hash_log.c_str(), 0600), 0);
        const int reader = open(hash_log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // One page, full before the game starts: its first block of lines (a few hundred frames,
        // after the start-up EEPROM write) waits for room that never comes.
        const int page = fcntl(reader, F_SETPIPE_SZ, 4096);
        ASSERT_GT(page, 0);
        const int filler = open(hash_log.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_EQ(write(filler, std::string(size_t(page), '\n').data(), size_t(page)), page);
        close(filler);
        GameRun run(folder.Path(), c.window);
        ASSERT_TRUE(WaitFor([&] { return ReadFile(run.Path("eeprom.bin")) == EepromWith(0x0000); }));
        ASSERT_TRUE(WaitFor([&] { return run.WritingIntoAPipe(); }));

        run.Signal(c.first);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(run.Running());
        run.Signal(c.second);
        EXPECT_TRUE(WaitFor([&] { return !run.Running(); }, 1));
        const apptest::ProcessResult ended = run.Stop(SIGKILL);
        close(reader);
        EXPECT_EQ(ended.signal, c.second) << ended.err;
        EXPECT_EQ(ReadFile(run.Path("eeprom.bin")), EepromWith(0x0000));
    }
}

// The start-up change to the EEPROM reaches the file a second of frames later, without the
// run's end: a kill -9 then leaves it. Nothing changes after that, and the file is not written
// again, neither while the run goes on nor at its end.
TEST_F(RunEnd, TheEepromFileIsWrittenOnceItsChangeIsASecondOld) {
    const struct {
        const char* what;
        bool file_there;
        uint16_t word0_before;
    } cases[] = {
        {"no file yet", false, 0xFFFF},
        {"a file", true, 0x1233},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::TempFolder folder;
        const std::string eeprom = folder.Path() + "/eeprom.bin";
        if (c.file_there) apptest::WriteFile(eeprom, EepromWith(c.word0_before));
        const std::string written = EepromWith(uint16_t(c.word0_before + 1));
        {
            GameRun run(folder.Path(), false);
            ASSERT_TRUE(WaitFor([&] { return ReadFile(eeprom) == written; }));
            run.Stop(SIGKILL);
        }
        EXPECT_EQ(ReadFile(eeprom), written);

        apptest::WriteFile(eeprom, EepromWith(c.word0_before));
        GameRun run(folder.Path(), false);
        ASSERT_TRUE(WaitFor([&] { return ReadFile(eeprom) == written; }));
        const ino_t first = Inode(eeprom);
        ASSERT_TRUE(run.WaitForFrames(run.Frames() + 600));
        EXPECT_EQ(Inode(eeprom), first);
        const apptest::ProcessResult ended = run.Stop(SIGTERM);
        EXPECT_EQ(ended.exit_code, 0) << ended.err;
        EXPECT_EQ(Inode(eeprom), first);
        EXPECT_EQ(ReadFile(eeprom), written);
    }
}

// The X server goes away under a running game (as at a logout): the game ends, and the
// EEPROM file holds the change made at start-up.
TEST(RunEndDisplay, ALostDisplayKeepsTheEepromChange) {
    const char* before = std::getenv("DISPLAY");
    const std::string display_before = before != nullptr ? before : "";
    testfiles::TempFolder folder;
    const std::string eeprom = folder.Path() + "/eeprom.bin";
    {
        auto display = std::make_unique<apptest::XvfbDisplay>();
        ASSERT_TRUE(display->Ready()) << "Xvfb did not start";
        GameRun run(folder.Path(), true);
        EXPECT_TRUE(WaitFor([&] { return ReadFile(eeprom) == EepromWith(0x0000); }));
        display.reset();
        EXPECT_TRUE(WaitFor([&] { return !run.Running(); }));
    }
    EXPECT_EQ(ReadFile(eeprom), EepromWith(0x0000));
    if (before != nullptr) setenv("DISPLAY", display_before.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
