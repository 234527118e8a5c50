// vtrl_app's play aids on the test game, run as a process: each cheat against a plain run of
// the same fight, and training mode's texts in the screenshots, with and without run-ahead.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/png_reader.h"
#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

using apptest::ReadFile;

// Coin and start, both fighters walk in, then player 2 strikes every 20 frames; player 1
// strikes back once, at frame 185.
const std::string kFight = VTRL_TEST_DATA "/testrom/fight_movie.txt";

// The game's places, as offsets into a work-RAM dump; player 2's lie 0x400 above player 1's.
constexpr size_t kCredits = 0x8076, kClock = 0x8109, kHealth = 0x8450, kHealth2 = 0x8452, kGauge = 0x851F,
                 kP2 = 0x400;

apptest::ProcessResult RunFight(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--headless", "--rom", VTRL_TESTROM_DIR "/vtrl.zip", "--movie", kFight};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return apptest::Run(VTRL_APP, arguments);
}

struct Fight {
    std::string ram, hash_log;
};

// 200 frames of the fight with the features given: the work RAM after them and the hash log.
Fight PlayFight(const std::string& dir, const std::string& features) {
    const std::string ram = dir + features + ".ram", log = dir + features + ".log";
    EXPECT_EQ(RunFight({"--frames", "200", "--features", features, "--dump-ram", "200:" + ram, "--hash-log", log})
                  .exit_code,
              0);
    return {ReadFile(ram), ReadFile(log)};
}

uint32_t Read(const std::string& ram, size_t at, int bytes) {
    if (ram.size() < at + bytes) return ~0u;
    return bytes == 1 ? uint8_t(ram[at]) : uint32_t(uint8_t(ram[at])) << 8 | uint8_t(ram[at + 1]);
}

// The first frame whose hash differs, 0 when none does.
int FirstDifference(const std::string& a, const std::string& b) {
    size_t line = 1, at = 0;
    while (at < a.size() && at < b.size()) {
        const size_t end = a.find('\n', at);
        if (a.compare(at, end - at + 1, b, at, end - at + 1) != 0) return int(line);
        at = end + 1;
        ++line;
    }
    return 0;
}

TEST(AppPlayAids, EachCheatChangesWhatThePlainFightShows) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    const Fight plain = PlayFight(dir, "plain");
    const struct {
        const char* features;
        size_t place;
        int bytes;
        uint32_t plain, cheated;
        int first_difference;  // frame; 1 for cheats that write from the start (the demo's fighters too)
    } cases[] = {
        {"free_play", kCredits, 1, 0, 2, 1},
        {"no_damage", kHealth, 2, 105, 144, 135},  // player 2's first strike lands at frame 135
        {"no_damage", kHealth2, 2, 105, 144, 135},
        {"no_damage_2", kHealth + kP2, 2, 140, 144, 190},
        {"infinite_time", kClock, 1, 97, 99, 100},  // the clock's first second ends at frame 100
        {"one_hit", kHealth + kP2, 2, 140, 0, 1},   // player 1's one strike knocks player 2 out
        {"full_gauge", kGauge, 1, 0x30, 0x90, 1},
        {"full_gauge", kGauge + kP2, 1, 0x48, 0x90, 1},
    };
    std::map<std::string, Fight> runs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.features);
        EXPECT_EQ(Read(plain.ram, c.place, c.bytes), c.plain);
        if (!runs.count(c.features)) runs[c.features] = PlayFight(dir, c.features);
        const Fight& cheated = runs[c.features];
        EXPECT_EQ(Read(cheated.ram, c.place, c.bytes), c.cheated);
        EXPECT_EQ(FirstDifference(plain.hash_log, cheated.hash_log), c.first_difference);
    }
}

test_png::Png ReadPicture(const std::string& path) {
    test_png::Png png;
    std::string error;
    EXPECT_TRUE(test_png::ReadPng(path, png, error)) << path << ": " << error;
    return png;
}

// Training from tick 3 with the input display: the TRAINING box, both readouts with the last
// hit, and each player's input history over the fight (checked by eye once, then kept). With
// run-ahead the picture is the game two frames on, texts included: the history and the hit
// read-out carry on across run-ahead's passes.
TEST(AppPlayAids, TrainingTextsInTheScreenshotsAlsoWithRunAhead) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path() + "/";
    // The Z80 program itself: the test program shows what it hears back from it.
    const std::vector<std::string> training = {"--frames", "242", "--keys", "3:ctraining_mode", "--sound", "z80"};
    std::vector<std::string> plain = training, ahead = training;
    plain.insert(plain.end(), {"--features", "input_display", "--shot-every", "121:" + dir + "t_", "--hash-log",
                               dir + "t.log"});
    ahead.insert(ahead.end(), {"--features", "input_display,run_ahead=2", "--shot-every", "120:" + dir + "a_",
                               "--hash-log", dir + "a.log"});
    ASSERT_EQ(RunFight(plain).exit_code, 0);
    ASSERT_EQ(RunFight(ahead).exit_code, 0);

    const test_png::Png shot = ReadPicture(dir + "t_000242.png");
    const test_png::Png reference = ReadPicture(VTRL_TEST_DATA "/testrom/training242.png");
    ASSERT_EQ(shot.width, 384u);
    EXPECT_TRUE(shot.pixels == reference.pixels) << "see " << dir << "t_000242.png";
    EXPECT_TRUE(ReadPicture(dir + "a_000240.png").pixels == shot.pixels);
    EXPECT_EQ(ReadFile(dir + "a.log"), ReadFile(dir + "t.log"));
}

}  // namespace
