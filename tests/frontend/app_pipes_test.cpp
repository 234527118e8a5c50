// vtrl_app with pipes and FIFOs for files: an input nobody writes reads as empty at once, one a
// shell's <(...) writes reads as a file does, and an output whose reader goes away ends no run
// before its end-of-run writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

class Pipes : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.Path() + "/" + name; }

    std::string Fifo(const std::string& name) const {
        const std::string path = Path(name);
        EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
        return path;
    }

    apptest::ProcessResult RunApp(const std::vector<std::string>& more, const std::string& frames = "60") const {
        apptest::Launch launch;
        launch.folder = folder_.Path();
        launch.arguments = {"--headless", "--rom", kSet, "--frames", frames};
        launch.arguments.insert(launch.arguments.end(), more.begin(), more.end());
        return apptest::Run(VTRL_APP, launch);
    }

    // `command` run by bash with the game's path as $0, in the test's folder.
    apptest::ProcessResult RunShell(const std::string& command) const {
        apptest::Launch launch;
        launch.folder = folder_.Path();
        launch.arguments = {"-c", command, VTRL_APP};
        return apptest::Run("/bin/bash", launch);
    }

    testfiles::TempFolder folder_;
};

// Opened by nobody else: each reads as an empty file, so the run starts at once.
TEST_F(Pipes, AnInputNobodyWritesReadsAsEmpty) {
    const struct {
        std::vector<std::string> option;  // the FIFO's path follows the last word
        std::string said;                 // on standard error, with FIFO for its path
    } cases[] = {
        {{"--settings", ""}, ""},
        {{"--movie", ""}, ""},
        {{"--state-load", "5:"}, "FIFO is not a state this build wrote\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option[0]);
        const std::string fifo = Fifo("fifo");
        const apptest::ProcessResult result = RunApp({c.option[0], c.option[1] + fifo});
        EXPECT_EQ(result.exit_code, 0);
        std::string said = c.said;
        if (!said.empty()) said.replace(0, 4, fifo);
        EXPECT_EQ(result.err, said);
        EXPECT_TRUE(fs::is_fifo(fifo));
        fs::remove(fifo);
    }
}

// The movie, the state and the settings from a shell's <(...) play as the files themselves do.
TEST_F(Pipes, InputsAShellWritesReadAsTheFiles) {
    apptest::WriteFile(Path("settings.ini"), "[features]\npreset=custom\nfree_play=1\n");
    const apptest::ProcessResult recorded = RunApp({"--auto", "3", "--record", "movie.txt", "--state-save", "40:state"}, "120");
    ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
    const std::string kOptions = " --headless --rom " + kSet + " --frames 120 --state-load 20:";
    const apptest::ProcessResult files = RunShell(
        "\"$0\"" + kOptions + "state --movie movie.txt --settings settings.ini --hash-log files.txt");
    ASSERT_EQ(files.exit_code, 0) << files.err;
    const apptest::ProcessResult piped = RunShell(
        "\"$0\"" + kOptions + "<(cat state) --movie <(cat movie.txt) --settings <(cat settings.ini) --hash-log piped.txt");
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(ReadFile(Path("piped.txt")), ReadFile(Path("files.txt")));
    const apptest::ProcessResult plain = RunApp({"--hash-log", "plain.txt"}, "120");
    EXPECT_NE(ReadFile(Path("plain.txt")), ReadFile(Path("files.txt")));
}

// The filed case: the hash log to standard output, piped into a reader that takes one line.
TEST_F(Pipes, AStandardOutputReaderThatGoesEndsTheRunWithItsEndOfRunWrites) {
    const apptest::ProcessResult result = RunShell(
        "\"$0\" --headless --rom " + kSet +
        " --frames 3000 --auto 2 --hash-log /dev/stdout --record movie.txt --eeprom eeprom.bin --stats"
        " | head -1 >/dev/null; exit \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const unsigned long frames = std::stoul(result.err);  // "N frames in ..."
    EXPECT_GT(frames, 1u);
    EXPECT_LT(frames, 3000u);
    EXPECT_EQ(ReadFile(Path("eeprom.bin")).size(), 128u);
    const std::string movie = ReadFile(Path("movie.txt"));
    EXPECT_EQ(movie.rfind("# korvex input movie", 0), 0u);
    EXPECT_GT(std::count(movie.begin(), movie.end(), '\n'), 10);
}

// Reads from `fifo` until something came (at most 20 s), then goes away.
std::thread ReaderThatLeaves(const std::string& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // there before the game opens it
    return std::thread([fd] {
        char byte;
        for (int i = 0; i < 400; ++i) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN) && read(fd, &byte, 1) == 1) break;
        }
        close(fd);
    });
}

// Any other output whose reader goes: said once, and the run goes on to its last frame.
TEST_F(Pipes, AnotherOutputWhoseReaderGoesIsNoLongerWritten) {
    const struct {
        std::vector<std::string> option;  // the FIFO's path follows the last word
        std::string said;                 // before the FIFO's path
    } cases[] = {
        {{"--hash-log", ""}, "--hash-log: the reader of "},
        {{"--trace", "0-1:"}, "--trace: the reader of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option[0]);
        const std::string fifo = Fifo("fifo");
        std::thread reader = ReaderThatLeaves(fifo);
        const apptest::ProcessResult result =
            RunApp({c.option[0], c.option[1] + fifo, "--dump-ram", "1000:dump"}, "1000");
        reader.join();
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.err, c.said + fifo + " went away; it is not written any more\n");
        EXPECT_TRUE(fs::exists(Path("dump")));  // written after the last frame
        fs::remove(fifo);
        fs::remove(Path("dump"));
    }
}

}  // namespace
