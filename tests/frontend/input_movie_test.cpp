// Input movies and made-up input: the movie file read and written, the generator, and the
// runner choosing a frame's words from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/input_movie.h"
#include "frontend/made_up_input.h"
#include "frontend/runner.h"
#include "support/app_process.h"

namespace {

using apptest::ReadFile;
using apptest::WriteFile;

TEST(InputMovie, ReadsFrameAndWordsAndSkipsTheRest) {
    const std::string long_line = std::string(600, '7') + "\n";  // three pieces of at most 255
    const struct {
        std::string text;
        port::InputMovie movie;
        size_t skipped;
    } cases[] = {
        {"# korvex input movie\n0 0000 0000\n100 0029 00a1\n", {{0, {0, 0}}, {100, {0x29, 0xA1}}}, 0},
        {"5 1 2\n3 4 5\n5 6 7\n", {{3, {4, 5}}, {5, {6, 7}}}, 0},      // any order; the later line wins
        {"9 12345 0xFFFF9\n", {{9, {0x2345, 0xFFF9}}}, 0},             // the low 16 bits
        {"\n  \n7 1\nx 1 2\n8 1 2 trailing\n", {{8, {1, 2}}}, 2},     // blank lines are no damage
        {"99999999999999999999999 1 2\n1 2 123456789abcdef0123\n", {}, 2},  // numbers past 64 bits
        {long_line + "4 a b", {{4, {0xA, 0xB}}}, 3},
        {"#" + long_line, {}, 2},  // a comment's later pieces are lines of their own
        {"", {}, 0},
    };
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/movie.txt";
    for (const auto& c : cases) {
        WriteFile(path, c.text);
        port::InputMovie movie;
        size_t skipped = 0;
        ASSERT_TRUE(port::ReadMovie(path, movie, skipped));
        EXPECT_EQ(movie, c.movie) << c.text.substr(0, 40);
        EXPECT_EQ(skipped, c.skipped) << c.text.substr(0, 40);
    }
    port::InputMovie movie;
    size_t skipped = 0;
    EXPECT_FALSE(port::ReadMovie(folder.Path() + "/missing", movie, skipped));
}

TEST(InputMovie, WritesTheRecordedChangesInFrameOrder) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/movie.txt";
    ASSERT_TRUE(port::WriteMovie({{17, 0x00A10029}, {0, 0xFFFFFFFF}}, path));
    EXPECT_EQ(ReadFile(path),
              "# korvex input movie: frame player1 player2 (pressed bits, hex)\n0 ffff ffff\n17 0029 00a1\n");
    EXPECT_FALSE(port::WriteMovie({}, folder.Path() + "/none/movie.txt"));
}

// Player words of `frames` frames for a seed and a number of players.
std::vector<uint32_t> MadeUp(uint64_t seed, int32_t players, int frames) {
    port::MadeUpInput input;
    input.Seed(seed);
    std::vector<uint32_t> words;
    for (int i = 0; i < frames; ++i) {
        input.Step(players);
        words.push_back(input.words[0] | uint32_t(input.words[1]) << 16);
    }
    return words;
}

TEST(MadeUpInput, HeldWordsFromOneGeneratorForEveryPlayer) {
    const std::vector<uint32_t> two = MadeUp(7, 2, 4000);
    EXPECT_EQ(MadeUp(7, 2, 4000), two);
    EXPECT_NE(MadeUp(8, 2, 4000), two);
    EXPECT_EQ(MadeUp(7, 5, 4000), two);  // only two players exist
    for (uint32_t pair : MadeUp(7, 0, 100)) EXPECT_EQ(pair, 0u);

    // Player 2 stays 0 with one player, and player 1 takes different steps than with two.
    const std::vector<uint32_t> one = MadeUp(7, 1, 4000);
    size_t player1_differs = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i] >> 16, 0u);
        player1_differs += (one[i] & 0xFFFF) != (two[i] & 0xFFFF);
    }
    EXPECT_GT(player1_differs, 0u);

    // A word changes on about one frame in eight, holds in between, and uses only the
    // directions, the six buttons, start and coin; left and right never come together.
    size_t changes = 0;
    uint32_t seen = 0;
    for (size_t i = 1; i < two.size(); ++i) {
        changes += (two[i] & 0xFFFF) != (two[i - 1] & 0xFFFF);
        seen |= two[i];
        EXPECT_NE(two[i] & 3, 3u);
        EXPECT_NE(two[i] & 12, 12u);
    }
    EXPECT_GT(changes, 350u);
    EXPECT_LT(changes, 550u);
    EXPECT_EQ(seen & 0xF000F000, 0u);
    EXPECT_EQ(seen & 0x0FFF, 0x0FFFu);
}

class RunnerInput : public testing::Test {
protected:
    void Open() {
        runner_ = std::make_unique<port::Runner>();
        runner_->options = options_;
        runner_->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
        std::string message;
        ASSERT_TRUE(runner_->Open(message)) << message;
    }

    // Player 1's word as the board saw it on each of `frames` frames.
    std::vector<uint16_t> Player1(int frames) {
        std::vector<uint16_t> words;
        for (int i = 0; i < frames; ++i) {
            runner_->Tick();
            words.push_back(runner_->machine->p1_bits);
        }
        return words;
    }

    testfiles::TempFolder folder_;
    port::Options options_;
    std::unique_ptr<port::Runner> runner_;
};

TEST_F(RunnerInput, MovieWinsOverMadeUpInputAndHoldsBetweenLines) {
    options_.movie = folder_.Path() + "/m.txt";
    options_.auto_input = true;
    options_.auto_seed = 7;
    WriteFile(options_.movie, "3 0001 0000\n5 0002 0000\n");
    Open();
    EXPECT_EQ(Player1(7), (std::vector<uint16_t>{0, 0, 0, 1, 1, 2, 2}));
}

TEST_F(RunnerInput, MadeUpInputStartsAtItsFrame) {
    options_.auto_input = true;
    options_.auto_seed = 7;
    options_.auto_from = 100;
    Open();
    const std::vector<uint16_t> words = Player1(400);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(words[i], 0) << i;
    const std::vector<uint32_t> made_up = MadeUp(7, 2, 300);
    for (int i = 100; i < 400; ++i) EXPECT_EQ(words[i], made_up[i - 100] & 0xFFFF) << i;
}

TEST_F(RunnerInput, RecordingKeepsTheWordsWithoutTheMenusPulses) {
    options_.record = folder_.Path() + "/r.txt";
    options_.movie = folder_.Path() + "/m.txt";
    WriteFile(options_.movie, "2 0010 0020\n4 0010 0020\n6 0000 0000\n");
    Open();
    runner_->MenuAction(3);  // coin for six frames
    const std::vector<uint16_t> seen = Player1(8);
    EXPECT_EQ(seen[0], 0x0800);
    EXPECT_EQ(seen[2], 0x0810);
    runner_->Finish();
    EXPECT_EQ(ReadFile(options_.record),
              "# korvex input movie: frame player1 player2 (pressed bits, hex)\n"
              "0 0000 0000\n2 0010 0020\n6 0000 0000\n");
}

}  // namespace
