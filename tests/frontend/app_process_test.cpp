// vtrl_app run as a process: the command line's failures, the hand-over to the launcher,
// and headless runs of the test set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "common/temp_folder.h"
#include "frontend/audio_dump.h"
#include "menu/feature_listing.h"
#include "support/app_process.h"
#include "translated/block_lookup.h"

namespace {

using apptest::ProcessResult;
using apptest::ReadFile;
using apptest::WriteFile;

const std::string kApp = VTRL_APP;
const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

// Puts the headless mode and the test set first and the caller's words after them, so
// Headless({"--frames", "1"}) gives {"--headless", "--rom", kSet, "--frames", "1"}.
std::vector<std::string> Headless(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--rom", kSet};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

ProcessResult RunApp(const std::string& program, const std::vector<std::string>& arguments) {
    return apptest::Run(program, arguments);
}

// An unknown option makes the app print its usage on standard error, so the expected usage comes
// from a run of this build rather than from text kept here.
std::string UsageText() {
    return RunApp(kApp, {"--nope"}).err;
}

TEST(AppCommandLine, FailuresGiveTheirMessageAndCode) {
    korvex::RomSet unused;
    std::string loader_message;
    // The loader's message for a missing path is taken in this process, so the expected error for
    // --rom /nonexistent follows the loader's own wording; the load has to fail for that message
    // to exist.
    ASSERT_FALSE(korvex::LoadRomSet("/nonexistent", korvex::GameSetDescription(), unused, loader_message));

    // Each case gives the exit code and the whole standard error. Here 2 goes with the usage text,
    // 1 with a message, and 0 with a clean run. --list-features ends the run even when --frames
    // lacks its value, but an unknown option before it still gives the usage.
    const struct {
        std::vector<std::string> arguments;
        int code;
        std::string err;
    } cases[] = {
        {{"--nope"}, 2, UsageText()},
        {{"--headless", "--list-features", "--frames"}, 0, ""},
        {{"--nope", "--list-features"}, 2, UsageText()},
        {{"--headless", "--rom", "/nonexistent"}, 1, "Vantorel: " + loader_message + "\n"},
        {Headless({"--cpu", "bogus"}), 1, "Vantorel: --cpu: native, blocks, interp or check\n"},
        {Headless({"--sound", "loud"}), 1, "Vantorel: --sound: driver, z80 or check\n"},
        {Headless({"--sound", "driver", "--frames", "1"}), 0, ""},
        {Headless({"--cpu", "check", "--frames", "5"}), 1,
         "this build cannot check translated code (build the check target)\n"},
        {Headless({"--check-rewrites", "--frames", "1"}), 0, ""},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunApp(kApp, c.arguments);
        const std::string what = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.exit_code, c.code) << what;
        EXPECT_EQ(result.err, c.err) << what;
        // A failing run must leave standard output empty, so only standard error carries the
        // message.
        if (c.code != 0) {
            EXPECT_EQ(result.out, "") << what;
        }
    }
    const std::string usage = UsageText();
    EXPECT_EQ(usage.substr(0, 9), "Vantorel\n");
    // The option line is matched with its exact spacing, so a change to the usage's columns fails
    // here.
    EXPECT_NE(usage.find("  --rom PATH             the ROM set (vtrl): a folder"), std::string::npos);
    // With --list-features first, a later unknown option does not stop it. The output must match
    // the listing linked into this test.
    EXPECT_EQ(RunApp(kApp, {"--list-features", "--nope"}).out, port::feature_listing());
}

// A copy of the game program in a folder of its own, optionally with a stand-in launcher
// that writes the arguments it was given to a file.
class HandOver : public testing::Test {
protected:
    void SetUp() override {
        app_ = folder_.Path() + "/vtrl_app";
        std::filesystem::copy_file(kApp, app_);
    }

    void AddLauncher() {
        const std::string launcher = folder_.Path() + "/vtrl-launcher";
        // The script writes to launched.part and then renames the file, so Launched, which waits
        // for the final name, never reads half a file. With no arguments, echo writes a lone
        // newline.
        WriteFile(launcher, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/launched.part\"\n"
                            "mv \"$(dirname \"$0\")/launched.part\" \"$(dirname \"$0\")/launched\"\n");
        // owner_all lets the owner, who runs the test, execute the script.
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    }

    void WriteLauncherIni(const std::string& text) {
        std::filesystem::create_directories(folder_.Path() + "/data/Vantorel");
        // The file goes under the XDG_DATA_HOME that RunWithNoArguments sets, inside the test's
        // folder.
        WriteFile(folder_.Path() + "/data/Vantorel/launcher.ini", text);
    }

    ProcessResult RunWithNoArguments() {
        apptest::Launch launch;
        launch.folder = folder_.Path();
        // HOME points into the folder as well, so neither variable leads to the user's own files.
        launch.set_env = {"XDG_DATA_HOME=" + folder_.Path() + "/data", "HOME=" + folder_.Path()};
        launch.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};  // a message box must not wait for anyone
        return apptest::Run(app_, launch);
    }

    // What the stand-in launcher was given, once it has run.
    std::string Launched() {
        const std::string path = folder_.Path() + "/launched";
        // This waits at most 500 × 10 ms, about 5 s, because the launcher may still be running
        // after the game has exited. After that the read is tried anyway.
        for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(path);
    }

    testfiles::TempFolder folder_;
    std::string app_;
};

TEST_F(HandOver, StartsTheLauncherWithPlayWhenItHasARomSet) {
    AddLauncher();
    // A non-empty rom in [game] makes the game hand over with --play.
    WriteLauncherIni("[game]\nrom=x\n");
    const ProcessResult result = RunWithNoArguments();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(Launched(), "--play\n");
}

TEST_F(HandOver, StartsTheLauncherAloneWithoutARomSet) {
    AddLauncher();
    // The empty rom in [game] counts as none, even though another section has one, so the launcher
    // gets no arguments.
    WriteLauncherIni("[game]\nrom=\n[other]\nrom=y\n");
    EXPECT_EQ(RunWithNoArguments().exit_code, 0);
    EXPECT_EQ(Launched(), "\n");
}

TEST_F(HandOver, WithoutALauncherTheGameTriesItsDefaultsAndPointsToTheLauncher) {
    const ProcessResult result = RunWithNoArguments();
    EXPECT_EQ(result.exit_code, 1);
    const std::string hint = "\n\nStart the game with its launcher (vtrl-launcher), which passes it your ROM set.\n";
    // This guards the substr below, which would throw if the error were shorter than the hint.
    ASSERT_GE(result.err.size(), hint.size());
    EXPECT_EQ(result.err.substr(0, 10), "Vantorel: ");
    EXPECT_EQ(result.err.substr(result.err.size() - hint.size()), hint);
}

TEST(AppHeadless, StatsNameTheSpeedAndTheCpu) {
    const ProcessResult result = RunApp(kApp, Headless({"--frames", "600", "--stats"}));
    EXPECT_EQ(result.exit_code, 0);
    // This test is linked with the game's translated code, so it knows what vtrl_app chooses.
    const bool translated = korvex::HasTranslatedCode();
    // These lines follow only a native run: one count for the sound driver, and one for the game's
    // code with its share of the run given to three decimals.
    const std::string native_lines = "sound driver: [0-9]+ instructions had no translation\n"
                                     "[0-9]+ instructions had no translation and ran in the interpreter "
                                     "\\(about [0-9]+\\.[0-9]{3}% of the run\\)\n";
    // regex_match needs the whole of standard error to match. The speed is given with two
    // decimals.
    EXPECT_TRUE(std::regex_match(result.err, std::regex("600 frames in [0-9]+\\.[0-9]{2} s: [0-9]+ a second \\(cpu: " +
                                                        std::string(translated ? "native" : "interp") + "\\)\n" +
                                                        (translated ? native_lines : ""))))
        << result.err;

    // Forcing native on a 3-frame run must still name native and print both counts, whichever CPU
    // the default picks.
    const ProcessResult native = RunApp(kApp, Headless({"--frames", "3", "--stats", "--cpu", "native"}));
    EXPECT_TRUE(std::regex_match(native.err, std::regex("3 frames in .*\\(cpu: native\\)\n" + native_lines)))
        << native.err;
}

// The default build translates the test set with its recorded places: vtrl_app runs it
// natively by default, and the Z80 program, run itself, leaves nothing to the interpreter.
TEST(AppHeadless, TheDefaultBuildRunsTheTestSetTranslated) {
    if (!VTRL_GAME_CODE_IS_TESTROM) GTEST_SKIP() << "built with another set's translation or none";
    const ProcessResult result = RunApp(kApp, Headless({"--frames", "300", "--stats", "--sound", "z80"}));
    EXPECT_EQ(result.exit_code, 0);
    // regex_search allows other lines before these. With the Z80 program run itself, every count
    // must be 0.
    EXPECT_TRUE(std::regex_search(result.err, std::regex("\\(cpu: native\\)\nsound driver: 0 instructions had no "
                                                         "translation\n0 instructions had no translation and ran "
                                                         "in the interpreter \\(about 0\\.000% of the run\\)\n")))
        << result.err;
}

TEST(AppHeadless, HashLogsRepeatAndAgreeWithTheHarness) {
    testfiles::TempFolder folder;
    const std::string first = folder.Path() + "/first.log", second = folder.Path() + "/second.log";
    ASSERT_EQ(RunApp(kApp, Headless({"--frames", "600", "--hash-log", first})).exit_code, 0);
    ASSERT_EQ(RunApp(kApp, Headless({"--frames", "600", "--hash-log", second})).exit_code, 0);
    const std::string log = ReadFile(first);
    // Each frame writes one line, numbered from 1, so 600 frames give 600 newlines and the log
    // starts with "1 ".
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 600);
    EXPECT_EQ(log.substr(0, 2), "1 ");
    EXPECT_EQ(ReadFile(second), log);

    // Each mode against the harness, which runs the Z80 program; blocks and native also with
    // the test program translated.
    const struct {
        std::string app, harness, cpu;
    } modes[] = {
        {kApp, VTRL_HARNESS, "interp"},
        {kApp, VTRL_HARNESS, "native"},
        {VTRL_APP_TRANSLATED, VTRL_HARNESS_TRANSLATED, "blocks"},
        {VTRL_APP_TRANSLATED, VTRL_HARNESS_TRANSLATED, "native"},
    };
    for (const auto& mode : modes) {
        const std::string path = folder.Path() + "/" + mode.cpu + ".log";
        // The app gets --sound z80 because the harness runs the Z80 program. The harness is given
        // no log file, and its standard output must equal the app's log byte for byte.
        ASSERT_EQ(RunApp(mode.app, Headless({"--frames", "120", "--cpu", mode.cpu, "--sound", "z80", "--hash-log", path}))
                      .exit_code,
                  0);
        const ProcessResult harness = RunApp(mode.harness, {"--rom", kSet, "--frames", "120", "--cpu", mode.cpu});
        EXPECT_EQ(ReadFile(path), harness.out) << mode.cpu;
    }
}

TEST(AppHeadless, KeysThatStopTheGameEndTheRun) {
    const struct {
        std::vector<std::string> arguments;
        std::string frames;
    } cases[] = {
        {{"--keys", "0:p,3:o,5:o", "--frames", "2"}, "2 frames"},
        {{"--keys", "0:p,3:o", "--frames", "5"}, "1 frames"},
        {{"--keys", "0:p,3:o"}, "1 frames"},
        {{"--keys", "4:p"}, "4 frames"},
    };
    // Only the start of the stats line is compared. For "1 frames" that is the 12 characters "1
    // frames in ". The cases without --frames have no limit of their own, so the run ends through
    // the keys.
    for (const auto& c : cases) {
        std::vector<std::string> arguments = Headless(c.arguments);
        arguments.push_back("--stats");
        const ProcessResult result = RunApp(kApp, arguments);
        EXPECT_EQ(result.exit_code, 0) << testing::PrintToString(c.arguments);
        EXPECT_EQ(result.err.substr(0, c.frames.size() + 4), c.frames + " in ") << result.err;
    }
}

// Reads a little-endian word, so bytes 10 00 00 00 give 16. The caller must keep at + 3 inside
// bytes.
uint32_t Le32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

TEST(AppHeadless, AudioDumpHoldsTheRunsSound) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/a.wav";
    ASSERT_EQ(RunApp(kApp, Headless({"--frames", "600", "--audio-dump", path})).exit_code, 0);
    const std::string wav = ReadFile(path);
    // More than the 44-byte header means at least some sound was written.
    ASSERT_GT(wav.size(), 44u);
    // The header must match the one the app itself builds for the size found at offset 40. That
    // value is then checked against the bytes that follow the header.
    EXPECT_EQ(wav.substr(0, 44), std::string(reinterpret_cast<const char*>(port::WavHeader(Le32(wav, 40)).data()), 44));
    EXPECT_EQ(Le32(wav, 40), wav.size() - 44);
    // Four bytes count as one sample. 600 × 24038 × 0.016768 is about 241,842, and the tolerance
    // of 600 allows one sample per frame.
    EXPECT_NEAR(double(wav.size() - 44) / 4, 600 * 24038 * 0.016768, 600);  // 600 frames of sound
    int loudest = 0;
    // Samples are read as signed 16-bit little-endian values. A peak above 1000 shows the sound is
    // not silence.
    for (size_t at = 44; at + 1 < wav.size(); at += 2)
        loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8))));
    EXPECT_GT(loudest, 1000);

    const std::string none = folder.Path() + "/none.wav";  // stopped before the first frame
    ASSERT_EQ(RunApp(kApp, Headless({"--keys", "0:p", "--audio-dump", none})).exit_code, 0);
    // A run stopped at frame 0 writes only a header that declares no data.
    EXPECT_EQ(ReadFile(none), std::string(reinterpret_cast<const char*>(port::WavHeader(0).data()), 44));
}

TEST(AppHeadless, PokeTraceAndWatchReachWorkRam) {
    testfiles::TempFolder folder;
    const std::string trace = folder.Path() + "/t.bin";
    // PLAYER_X at 0xFF0020: held at 0x01AB by the poke after every frame.
    ASSERT_EQ(RunApp(kApp, Headless({"--frames", "3", "--poke", "FF0020=1,21=ab", "--trace", "20-21:" + trace})).exit_code,
              0);
    // The short addresses 21 and 20-21 reach the same bytes as FF0020 and FF0021. Two bytes per
    // frame over 3 frames give six bytes.
    EXPECT_EQ(ReadFile(trace), std::string("\x01\xAB\x01\xAB\x01\xAB", 6));

    const ProcessResult watched = RunApp(kApp, Headless({"--frames", "1", "--watch", "FF0020-FF0021", "--stats"}));
    EXPECT_TRUE(std::regex_search(watched.err, std::regex("watch: [0-9A-F]{6} writes [0-9A-F]+ to FF002[01] ")))
        << watched.err;
    // The stats line names blocks as the CPU for this run with --watch.
    EXPECT_NE(watched.err.find("(cpu: blocks)"), std::string::npos);
}

TEST(AppHeadless, OnlyA128ByteEepromFileIsUsed) {
    testfiles::TempFolder folder;
    const struct {
        size_t size;
        std::string first_word;  // EE_BEFORE at 0xFF0024: word 0 as the program read it, big-endian
    } cases[] = {{127, "\xFF\xFF"}, {128, "\x12\x34"}, {129, "\xFF\xFF"}};
    for (const auto& c : cases) {
        std::string eeprom(c.size, '\0');
        eeprom[0] = '\x34';  // word 0 is 0x1234, low byte first
        eeprom[1] = '\x12';
        const std::string path = folder.Path() + "/eeprom" + std::to_string(c.size);
        const std::string trace = path + ".trace";
        WriteFile(path, eeprom);
        ASSERT_EQ(RunApp(kApp, Headless({"--frames", "20", "--eeprom", path, "--trace", "24-25:" + trace})).exit_code, 0);
        // Two traced bytes per frame over 20 frames make 40 bytes, so substr(38) is the pair seen
        // after frame 20.
        EXPECT_EQ(ReadFile(trace).substr(38), c.first_word) << c.size;  // after frame 20: start-up is done
    }
}

TEST(AppHeadless, RecordedEntriesGoToBothFiles) {
    testfiles::TempFolder folder;
    const std::string entries = folder.Path() + "/entries";
    const ProcessResult result = RunApp(kApp, Headless({"--frames", "30", "--record-entries", entries}));
    ASSERT_EQ(result.exit_code, 0);
    // Each of the two files, the named one and its .z80 partner, gets its own count line, and
    // nothing else is printed.
    const std::regex counts("entries: [0-9]+ new \\([0-9]+ in " + entries + "\\)\n" + "entries: [0-9]+ new \\([0-9]+ in " +
                            entries + "\\.z80\\)\n");
    EXPECT_TRUE(std::regex_match(result.err, counts)) << result.err;
    const std::string header = "# Places the game's code was seen to reach in ways the translator cannot follow\n";
    EXPECT_EQ(ReadFile(entries).substr(0, header.size()), header);
    EXPECT_EQ(ReadFile(entries + ".z80").substr(0, header.size()), header);

    // Files that hold entries, none of them new: each is left byte for byte and nothing is said.
    const std::string held = "# mine\n\n00abcd\n", held_z80 = "12ab\n";
    WriteFile(entries, held);
    WriteFile(entries + ".z80", held_z80);
    const ProcessResult again = RunApp(kApp, Headless({"--frames", "30", "--record-entries", entries}));
    ASSERT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(ReadFile(entries), held);
    EXPECT_EQ(ReadFile(entries + ".z80"), held_z80);
}

// The test set's Z80 program plays a plain tone for each command where the driver plays the
// songs, and writes no start-up list: the check stops at the first chip write, while the driver
// alone runs on.
TEST(AppSound, CheckOnTheTestSetStopsAtTheFirstDifference) {
    const ProcessResult check = RunApp(kApp, Headless({"--frames", "300", "--sound", "check"}));
    // Exit code 3 marks a difference found by the check, with the report on standard error only.
    EXPECT_EQ(check.exit_code, 3);
    EXPECT_EQ(check.out, "");
    // One Z80 chip write is matched as two hex digits, "=", four hex digits, "@" and four hex
    // digits. The report gives these for the Z80 and fixed writes for the driver.
    const std::string z80_write = "[0-9A-F]{2}=[0-9A-F]{4}@[0-9A-F]{4}";
    EXPECT_TRUE(std::regex_search(check.err,
                                  std::regex("^sound driver differs from the Z80 at chip write 0 \\(frame [0-9]+\\)\n"
                                             "  before:\n"
                                             "  Z80:   ( >" + z80_write + ")?( " + z80_write + ")*\n"
                                             "  driver: >93=0000 90=0120 91=0120 92=0120 E3=0288 ")))
        << check.err;

    const ProcessResult driver = RunApp(kApp, Headless({"--frames", "300", "--sound", "driver"}));
    EXPECT_EQ(driver.exit_code, 0);
    EXPECT_EQ(driver.err, "");
}

// Before the sound side has written anything the check passes; --stats then counts the equal
// writes and, with KORVEX_SOUND_GAPS, adds the timing lines.
TEST(AppSound, CheckStatsLines) {
    const std::string count = "0 writes to the sound chip the same from the driver and the Z80\n";
    const struct {
        // unset_env clears KORVEX_SOUND_GAPS in the first case, so a value in the test's own
        // environment cannot add the timing line.
        std::vector<std::string> set_env, unset_env;
        std::string tail;
    } cases[] = {
        {{}, {"KORVEX_SOUND_GAPS"}, count},
        {{"KORVEX_SOUND_GAPS=1"}, {}, count + "  in all: Z80 0 cycles, driver 0 (0.0%)\n"},
    };
    for (const auto& c : cases) {
        apptest::Launch launch;
        launch.arguments = Headless({"--frames", "1", "--sound", "check", "--stats"});
        launch.set_env = c.set_env;
        launch.unset_env = c.unset_env;
        const ProcessResult result = apptest::Run(kApp, launch);
        EXPECT_EQ(result.exit_code, 0);
        ASSERT_GE(result.err.size(), c.tail.size()) << result.err;
        // Only the end is compared, because the stats lines before it vary.
        EXPECT_EQ(result.err.substr(result.err.size() - c.tail.size()), c.tail) << result.err;
    }
}

// Made-up commands from frame 420 (N = 30): the same seed gives the same run, and the run
// leaves the plain one exactly there.
TEST(AppSound, SoundTestRepeatsAndStartsAtItsFrame) {
    testfiles::TempFolder folder;
    std::string logs[3];
    // The same seed and count run twice, so the first two logs must agree. The third run has no
    // sound test and serves as the plain run.
    const std::vector<std::string> tests[3] = {{"--sound-test", "12:30"}, {"--sound-test", "12:30"}, {}};
    for (int k = 0; k < 3; ++k) {
        const std::string path = folder.Path() + "/" + std::to_string(k) + ".log";
        std::vector<std::string> arguments = Headless({"--frames", "480", "--sound", "driver", "--hash-log", path});
        arguments.insert(arguments.end(), tests[k].begin(), tests[k].end());
        ASSERT_EQ(RunApp(kApp, arguments).exit_code, 0);
        logs[k] = ReadFile(path);
    }
    EXPECT_EQ(logs[0], logs[1]);
    size_t differs = 0;
    while (differs < logs[0].size() && logs[0][differs] == logs[2][differs]) ++differs;
    // Searching back from that byte finds the start of its line. If the difference lies in the
    // first line, rfind gives npos, and adding 1 makes it 0.
    const size_t line_start = logs[0].rfind('\n', differs) + 1;
    EXPECT_EQ(logs[0].substr(line_start, 4), "420 ");
}

TEST(AppListing, ListFeaturesPrintsTheListingAndEndsAtOnce) {
    const std::string golden = ReadFile(VTRL_TEST_DATA "/features/list_features.txt");
    // An empty golden file would match an output that is empty as well.
    ASSERT_FALSE(golden.empty());
    // --list-features must end the run at once and print the listing whatever surrounds it: a
    // missing ROM set, an unknown option after it, or a stray word.
    const std::vector<std::string> cases[] = {
        {"--list-features"},
        {"--list-features", "--rom", "/nonexistent", "--nope"},
        {"--headless", "--features", "run_ahead=2", "--list-features", "extra"},
    };
    for (const auto& arguments : cases) {
        const ProcessResult result = RunApp(kApp, arguments);
        EXPECT_EQ(result.exit_code, 0) << testing::PrintToString(arguments);
        EXPECT_EQ(result.out, golden) << testing::PrintToString(arguments);
        EXPECT_EQ(result.err, "") << testing::PrintToString(arguments);
    }
}

}  // namespace
