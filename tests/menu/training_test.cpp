// Training mode and the input display over a plain work-RAM buffer: the input history and
// its texts, the holds and readouts after a frame, and training's part of a state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/state_stream.h"
#include "menu/feature_listing.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/game_places.h"
#include "menu/training.h"

namespace {

using port::PlayerPlace;

constexpr uint16_t kRight = 0x001, kLeft = 0x002, kDown = 0x004, kUp = 0x008, kLP = 0x010, kLK = 0x080;

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const port::OverlayText& t : port::overlay_texts()) texts.push_back(t.text);
    return texts;
}

// Loads training's part of a state with the given flag: training on or off, state cleared.
void LoadTraining(uint8_t flag) {
    std::vector<uint8_t> bytes = {flag, 0, 0, 0, 0, 0};
    StateStream stream(&bytes, false);
    port::save_training_state(stream);
}

TEST(InputText, NumpadDigitThenButtons) {
    const struct {
        uint16_t input;
        bool mirror;
        const char* text;
    } cases[] = {
        {0, false, "5"},
        {kDown | kRight | kLP | kLK, false, "3 LP LK"},
        {kDown | kRight | kLP | kLK, true, "1 LP LK"},
        {kUp, false, "8"},
        {kUp | kLeft, false, "7"},
        {kUp | kLeft, true, "9"},
        {kRight, false, "6"},
        {kLeft, false, "4"},
        {kUp | kDown, false, "2"},          // down wins
        {kLeft | kRight, false, "4"},       // left wins
        {kLeft | kRight, true, "4"},        // still both held
        {0x3F0, false, "5 LP MP HP LK MK HK"},
        {0x200 | 0x010, false, "5 LP HK"},  // always in button order
    };
    for (const auto& c : cases) EXPECT_EQ(port::input_text(c.input, c.mirror), c.text) << c.input << c.mirror;
}

TEST(InputHistory, HeldInputsCountAndNewOnesPushTheOldestOut) {
    port::InputHistory history;
    for (int i = 1; i <= 1005; ++i) ASSERT_EQ(port::push_input(history, kRight | 0xF000, false), std::min(i, 999));
    EXPECT_EQ(port::push_input(history, kRight, true), 999);  // held: the entry's mirror flag stays
    EXPECT_EQ(history.entries[0].mirror, 0);
    EXPECT_EQ(history.entries[0].input, kRight);  // only the low ten bits are kept
    EXPECT_EQ(port::push_input(history, 0, false), 1);

    std::vector<port::OverlayText> lines;
    port::input_history_line(history, 0, lines, 0.30f, 0.062f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "  1  5");
    EXPECT_EQ(lines[1].text, "999  6");

    const uint16_t inputs[] = {kUp, kDown, kLP, kLK, kLeft, kDown | kLP};  // 8 different inputs in all
    for (uint16_t input : inputs) port::push_input(history, input, false);
    lines.clear();
    port::input_history_line(history, 1, lines, 0.30f, 0.062f);
    std::vector<std::string> texts;
    for (const port::OverlayText& line : lines) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2 LP    1", "4    1", "5 LK    1", "5 LP    1", "2    1", "8    1",
                                               "5    1"}));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].x, 0.97f);
        EXPECT_FLOAT_EQ(lines[i].y, 0.30f + 0.062f * float(i));
        EXPECT_EQ(lines[i].anchor, 1);
    }
}

class Training : public testing::Test {
protected:
    static void SetUpTestSuite() { port::register_features(); }

    void SetUp() override {
        port::set_work_ram(ram_.data());
        port::set_feature("input_display", 0);
        LoadTraining(1);
    }
    void TearDown() override {
        LoadTraining(0);
        port::set_work_ram(nullptr);
    }

    // One frame as the game leaves it, then training's work after the frame.
    void Frame(uint16_t p1, uint16_t p2) {
        port::WriteRamWord(port::kHealthPlace, p1);
        port::WriteRamWord(PlayerPlace(port::kHealthPlace, 1), p2);
        port::draw_training();
    }

    uint16_t Word(uint32_t place, int player) const { return port::ReadRamWord(PlayerPlace(place, player)); }

    std::vector<uint8_t> ram_ = std::vector<uint8_t>(0x10000);
};

TEST_F(Training, HoldsHealthGaugesAndClockAndReadsOutTheLastHit) {
    *port::work_ram(port::kClockPlace) = 99;
    Frame(144, 144);
    *port::work_ram(port::kClockPlace) = 98;
    Frame(144, 124);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"TRAINING", "P1  health 144", "P2  health 144  (hit -20)"}));
    for (int player = 0; player < 2; ++player) {
        EXPECT_EQ(Word(port::kHealthPlace, player), 144);
        EXPECT_EQ(Word(port::kHealthPlace2, player), 144);
        EXPECT_EQ(*port::work_ram(PlayerPlace(port::kGaugePlace, player)), port::kFullGauge);
    }
    EXPECT_EQ(*port::work_ram(port::kClockPlace), 99);

    // The game takes the hit again as training wrote the health back; the read-out stays
    // for 150 frames from the hit.
    for (int frame = 1; frame < 150; ++frame) {
        Frame(144, 144);
        ASSERT_EQ(Texts()[2], "P2  health 144  (hit -20)") << frame;
    }
    Frame(144, 144);
    EXPECT_EQ(Texts()[2], "P2  health 144");

    const auto& texts = port::overlay_texts();
    const float where[3][3] = {{0.5f, 0.02f, 0}, {0.02f, 0.075f, -1}, {0.98f, 0.075f, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(texts[i].x, where[i][0]);
        EXPECT_FLOAT_EQ(texts[i].y, where[i][1]);
        EXPECT_EQ(texts[i].anchor, int(where[i][2]));
    }
}

TEST_F(Training, AKnockoutShowsTheGamesOwnHealthAndHoldsNothing) {
    Frame(144, 144);
    port::WriteRamWord(port::kHealthPlace2, 7);
    *port::work_ram(port::kGaugePlace) = 3;
    Frame(80, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"TRAINING", "P1  health 80", "P2  health 0"}));
    EXPECT_EQ(Word(port::kHealthPlace, 0), 80);
    EXPECT_EQ(Word(port::kHealthPlace2, 0), 7);
    EXPECT_EQ(*port::work_ram(port::kGaugePlace), 3);

    Frame(80, 60);  // learned afresh: no hit from the knockout
    EXPECT_EQ(Texts(), (std::vector<std::string>{"TRAINING", "P1  health 80", "P2  health 60"}));
}

TEST_F(Training, InputLinesFollowTheDisplayAndFacing) {
    const struct {
        bool training, display;
        uint16_t facing1, health;
        std::vector<std::string> texts;
    } cases[] = {
        {false, false, 1, 144, {}},
        {false, true, 1, 144, {"  1  6", "5    1"}},
        {false, true, 0, 144, {"  1  4", "5    1"}},  // player 1 faces left: right is back
        {false, true, 0, 0, {"  1  6", "5    1"}},    // nobody fighting: no mirror
        {true, true, 1, 144, {"TRAINING", "P1  health 144", "P2  health 144", "  1  6", "5    1"}},
    };
    for (const auto& c : cases) {
        LoadTraining(c.training);
        port::set_feature("input_display", c.display);
        port::WriteRamWord(port::kFacingPlace, c.facing1);
        port::WriteRamWord(PlayerPlace(port::kFacingPlace, 1), 1);
        port::WriteRamWord(port::kHealthPlace, c.health);
        port::WriteRamWord(PlayerPlace(port::kHealthPlace, 1), c.health);
        port::track_inputs(kRight, 0);
        Frame(c.health, c.health);
        EXPECT_EQ(Texts(), c.texts) << c.training << c.display << c.facing1 << c.health;
    }
}

TEST_F(Training, StatePartKeepsTheFlagAndStartsAfresh) {
    *port::work_ram(port::kClockPlace) = 40;
    Frame(0x0190, 0x0078);
    std::vector<uint8_t> saved;
    StateStream save(&saved, true);
    port::save_training_state(save);
    EXPECT_EQ(saved, (std::vector<uint8_t>{1, 0x90, 0x01, 0x78, 0x00, 40}));

    port::set_feature("input_display", 1);
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        std::vector<std::string> texts;  // after the load and a frame of 100 each
    } cases[] = {
        {saved, true, {"TRAINING", "P1  health 100", "P2  health 100"}},
        {{0, 0x90, 0x01, 0x78, 0x00, 40}, true, {}},
        {{1, 0x90}, false, {"TRAINING", "P1  health 100", "P2  health 100"}},
        {{}, false, {"TRAINING", "P1  health 100", "P2  health 100"}},  // the flag as it was
    };
    for (const auto& c : cases) {
        LoadTraining(1);
        port::track_inputs(kUp, kUp);  // a history the load must drop
        Frame(144, 144);
        std::vector<uint8_t> bytes = c.bytes;
        StateStream load(&bytes, false);
        port::save_training_state(load);
        EXPECT_EQ(load.Ok(), c.ok);
        Frame(100, 100);  // nothing remembered: no hit read out
        EXPECT_EQ(Texts(), c.texts) << c.bytes.size();
    }
}

TEST_F(Training, PlayAidsStateIsTheCheatsPartThenTrainings) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    port::feature_registry().state(stream);
    EXPECT_EQ(bytes.size(), 11u);
    EXPECT_EQ(bytes[5], 1);  // the training flag follows the cheats' five bytes
}

}  // namespace
