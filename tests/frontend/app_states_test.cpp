// vtrl_app run as a process on the test set: repeatable runs from made-up input, movies
// and states, damaged input files, RAM dumps, screenshots and the EEPROM file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_reader.h"
#include "common/state_fields.h"
#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

using apptest::ProcessResult;
using apptest::ReadFile;
using apptest::WriteFile;

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

ProcessResult RunApp(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--rom", kSet};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return apptest::Run(VTRL_APP, arguments);
}

// vtrl_app with its address space held to 1 GB: room for the game, not for the sound of a clock's
// whole way to a damaged value. AddressSanitizer's shadow memory alone takes more.
ProcessResult RunAppInLittleMemory(std::vector<std::string> more) {
#ifdef __SANITIZE_ADDRESS__
    return RunApp(more);
#else
    std::vector<std::string> arguments = {"--as=1000000000", VTRL_APP, "--headless", "--rom", kSet};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return apptest::Run("prlimit", arguments);
#endif
}

// Lines FROM to TO (1-based) of a text.
std::string Lines(const std::string& text, size_t from, size_t to) {
    size_t begin = 0;
    for (size_t line = 1; line < from && begin != std::string::npos; ++line) begin = text.find('\n', begin) + 1;
    size_t end = begin;
    for (size_t line = from; line <= to && end != std::string::npos; ++line) end = text.find('\n', end) + 1;
    return text.substr(begin, end - begin);
}

TEST(AppStates, RunsRepeatFromMadeUpInputMoviesAndStates) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    ASSERT_EQ(RunApp({"--auto", "7", "--frames", "600", "--hash-log", dir + "auto.log", "--record", dir + "m.txt",
                      "--state-save", "300:" + dir + "s.bin"})
                  .exit_code,
              0);
    const std::string log = ReadFile(dir + "auto.log");
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 600);
    ASSERT_EQ(RunApp({"--frames", "600", "--hash-log", dir + "plain.log"}).exit_code, 0);
    EXPECT_NE(ReadFile(dir + "plain.log"), log);  // the made-up input reached the game

    ASSERT_EQ(RunApp({"--auto", "7", "--frames", "600", "--hash-log", dir + "again.log"}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir + "again.log"), log);
    ASSERT_EQ(RunApp({"--movie", dir + "m.txt", "--frames", "600", "--hash-log", dir + "movie.log"}).exit_code, 0);
    EXPECT_EQ(ReadFile(dir + "movie.log"), log);

    // Another run up to frame 300 (the test switch held at first), then the saved state.
    const std::string state = ReadFile(dir + "s.bin");
    EXPECT_EQ(state.substr(0, 8), std::string("TLEK\x05\0\0\0", 8));
    ASSERT_EQ(RunApp({"--auto", "7", "--test-switch", "0:200", "--frames", "600", "--hash-log", dir + "loaded.log",
                      "--state-load", "300:" + dir + "s.bin"})
                  .exit_code,
              0);
    const std::string loaded = ReadFile(dir + "loaded.log");
    EXPECT_NE(Lines(loaded, 1, 300), Lines(log, 1, 300));
    EXPECT_EQ(Lines(loaded, 301, 600), Lines(log, 301, 600));
}

// The hashes of lines FROM to TO of a hash log, without their frame numbers.
std::string Hashes(const std::string& log, size_t from, size_t to) {
    std::string hashes, text = Lines(log, from, to);
    for (size_t at = 0; at < text.size();) {
        size_t space = text.find(' ', at), end = text.find('\n', at);
        hashes += text.substr(space + 1, end - space);
        at = end + 1;
    }
    return hashes;
}

// The sound driver playing the test set's songs: runs repeat, and a state saved mid-song and
// loaded at another frame, where the driver is at another place in its songs, carries on as
// the run it came from.
TEST(AppStates, DriverRunsRepeatAndResumeFromAState) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    ASSERT_EQ(RunApp({"--sound", "driver", "--frames", "400", "--hash-log", dir + "first.log", "--state-save",
                      "200:" + dir + "s.bin"})
                  .exit_code,
              0);
    ASSERT_EQ(RunApp({"--sound", "driver", "--frames", "400", "--hash-log", dir + "second.log"}).exit_code, 0);
    const std::string log = ReadFile(dir + "first.log");
    ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 400);
    EXPECT_EQ(ReadFile(dir + "second.log"), log);
    ASSERT_EQ(RunApp({"--sound", "driver", "--frames", "250", "--hash-log", dir + "loaded.log", "--state-load",
                      "50:" + dir + "s.bin"})
                  .exit_code,
              0);
    EXPECT_EQ(Hashes(ReadFile(dir + "loaded.log"), 51, 250), Hashes(log, 201, 400));
}

TEST(AppStates, DamagedInputFilesAreReadWithoutHarm) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    ASSERT_EQ(RunApp({"--frames", "60", "--hash-log", dir + "plain.log", "--state-save", "20:" + dir + "s.bin"}).exit_code,
              0);
    const std::string plain = ReadFile(dir + "plain.log");
    const std::string state = ReadFile(dir + "s.bin");
    std::string foreign = state;
    foreign[0] = 'X';
    // A number of the state changed on disk.
    auto with = [&state](const char* name, uint64_t value) {
        std::string bytes = state;
        const state_fields::Field& field = *state_fields::Find(name);
        uint8_t* data = reinterpret_cast<uint8_t*>(bytes.data());
        state_fields::Write(data, state_fields::Layout(data, bytes.size()).Offset(field).value(), field.width, value);
        return bytes;
    };
    const struct {
        std::string name, bytes, err;  // err: "" for "PATH is not a state this build wrote"
    } cases[] = {
        {"cut.bin", state.substr(0, state.size() / 3), ""},
        {"foreign.bin", foreign, ""},
        {"short.bin", "TLE", ""},
        {"missing.bin", "", "cannot read "},
        // Clocks and counts far from where the frame puts them: the sound of the whole way there
        // would not fit in memory.
        {"z80_cycles.bin", with("Z80 cycles", uint64_t(1) << 62), ""},
        {"sound_target.bin", with("sound target", ~uint64_t(0)), ""},
        {"next_timer.bin", with("next timer", 0), ""},
        {"sample_count.bin", with("sample count", uint64_t(1) << 31), ""},
        {"m68k_cycles.bin", with("68000 cycles", 0), ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir + c.name;
        if (c.name != "missing.bin") WriteFile(path, c.bytes);
        const ProcessResult result =
            RunAppInLittleMemory({"--frames", "60", "--hash-log", dir + "damaged.log", "--state-load", "30:" + path});
        EXPECT_EQ(result.exit_code, 0) << c.name;
        EXPECT_EQ(result.err, c.err.empty() ? path + " is not a state this build wrote\n" : c.err + path + "\n");
        EXPECT_EQ(ReadFile(dir + "damaged.log"), plain) << c.name;
    }
    // A folder where a file belongs (it reports a length near 2^63).
    EXPECT_EQ(RunApp({"--frames", "2", "--state-load", "0:" + dir}).err, "cannot read " + dir + "\n");
    EXPECT_EQ(RunApp({"--frames", "2", "--eeprom", dir}).exit_code, 0);

    const std::string movie = dir + "garbage.txt";
    WriteFile(movie, "# comment\n" + std::string(600, 'x') + "\n\n99999999999999999999999 1 2\n10 0001 0000\n");
    const ProcessResult garbage = RunApp({"--frames", "20", "--movie", movie, "--record", dir + "r.txt"});
    EXPECT_EQ(garbage.exit_code, 0);
    EXPECT_EQ(garbage.err, "--movie: 4 lines of " + movie + " skipped (not a frame and two words)\n");
    EXPECT_EQ(Lines(ReadFile(dir + "r.txt"), 2, 3), "0 0000 0000\n10 0001 0000\n");

    const ProcessResult no_movie = RunApp({"--movie", dir + "none.txt"});
    EXPECT_EQ(no_movie.exit_code, 1);
    EXPECT_EQ(no_movie.err, "Vantorel: cannot read the movie " + dir + "none.txt\n");
}

// Run-ahead saves the game and loads it back every frame: a state it could not load would leave
// the game the frames it ran ahead further on. In every run mode, with made-up input, the made-up
// sound commands and a faster 68000, the runs with and without it are the same frame by frame.
TEST(AppStates, EveryStateARunSavesLoadsBack) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    const std::vector<std::vector<std::string>> modes = {
        {"--cpu", "native", "--sound", "driver", "--sound-test", "78"},
        {"--cpu", "native", "--sound", "z80", "--cpu-speed", "3"},
        {"--cpu", "interp", "--sound", "driver"},
        {"--cpu", "interp", "--sound", "z80"},
    };
    for (const std::vector<std::string>& mode : modes) {
        std::vector<std::string> run = {"--frames", "800", "--auto", "7"};
        run.insert(run.end(), mode.begin(), mode.end());
        std::vector<std::string> plain = run, ahead = run;
        plain.insert(plain.end(), {"--hash-log", dir + "plain.log"});
        ahead.insert(ahead.end(), {"--features", "run_ahead=1", "--hash-log", dir + "ahead.log"});
        ASSERT_EQ(RunApp(plain).exit_code, 0) << mode[1] << " " << mode[3];
        ASSERT_EQ(RunApp(ahead).exit_code, 0) << mode[1] << " " << mode[3];
        EXPECT_EQ(ReadFile(dir + "ahead.log"), ReadFile(dir + "plain.log")) << mode[1] << " " << mode[3];
    }
}

TEST(AppStates, RamDumpsAndScreenshots) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    ASSERT_EQ(RunApp({"--frames", "10", "--dump-ram", "10:" + dir + "d", "--trace", "0-FFFF:" + dir + "ram"}).exit_code,
              0);
    const struct {
        std::string suffix;
        size_t size;
    } dumps[] = {{"", 65536}, {".video", 196608}, {".objects", 16384}, {".regs", 140}};
    for (const auto& dump : dumps) EXPECT_EQ(ReadFile(dir + "d" + dump.suffix).size(), dump.size) << dump.suffix;
    EXPECT_EQ(ReadFile(dir + "d"), ReadFile(dir + "ram").substr(9 * 65536));  // work RAM after frame 10

    ASSERT_EQ(RunApp({"--frames", "200", "--shot-every", "100:" + dir + "s_"}).exit_code, 0);
    for (const char* name : {"s_000100.png", "s_000200.png"}) {
        test_png::Png png;
        std::string error;
        ASSERT_TRUE(test_png::ReadPng(dir + name, png, error)) << name << ": " << error;
        EXPECT_EQ(png.width, 384u);
        EXPECT_EQ(png.height, 224u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "s_000050.png"));

    ASSERT_EQ(RunApp({"--frames", "3", "--dump-ram", "0:" + dir + "never"}).exit_code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "never"));
}

// The test program adds 1 to EEPROM word 0 at start-up: the file written at the end of one
// run is what the next run reads.
TEST(AppStates, TheEepromFileCarriesOverToTheNextRun) {
    testfiles::TempFolder folder;
    const std::string eeprom = folder.Path() + "/saves/eeprom.bin";
    std::filesystem::create_directories(folder.Path() + "/saves");
    std::string words(128, '\xFF');
    for (const std::string& word : {std::string("\0\0", 2), std::string("\x01\0", 2)}) {
        ASSERT_EQ(RunApp({"--frames", "20", "--eeprom", eeprom}).exit_code, 0);
        words.replace(0, 2, word);
        EXPECT_EQ(ReadFile(eeprom), words);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path() + "/saves"),
                            std::filesystem::directory_iterator()),
              1);  // nothing but the file itself

    // No frame ran, so the game wrote nothing: the file keeps its date.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(eeprom, old);
    ASSERT_EQ(RunApp({"--keys", "0:p", "--eeprom", eeprom}).exit_code, 0);
    EXPECT_EQ(std::filesystem::last_write_time(eeprom), old);

    const std::string missing_folder = folder.Path() + "/none/eeprom.bin";
    ASSERT_EQ(RunApp({"--frames", "20", "--eeprom", missing_folder}).exit_code, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/none"));
}

}  // namespace
