// Moving through the in-game menu: the cursor, the Slot, the Speed, features and pages, the
// action codes, and feature changes reaching the settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "menu/feature_listing.h"
#include "menu/feature_values.h"
#include "menu/menu.h"
#include "support/text_file.h"

namespace {

using Nav = port::MenuNav;
using Code = port::MenuActionCode;

// The flags are copied into plain ints so that cases can combine them with | and keep them in an
// aggregate.
constexpr int kUp = Nav::Up, kDown = Nav::Down, kLeft = Nav::Left, kRight = Nav::Right, kConfirm = Nav::Confirm,
              kBack = Nav::Back;

class MenuNavigation : public testing::Test {
protected:
    static void SetUpTestSuite() { port::register_features(); }
    void SetUp() override {
        port::load_features("", "");
        menu_.Open(true);
        // Every value the menu stores, also when it does not change.
        const auto store = menu_.definition.set_value;
        // The original setter is captured by value, so the wrapper records the value and then
        // calls that setter rather than itself.
        menu_.definition.set_value = [this, store](size_t i, int32_t v) {
            stored_.push_back(v);
            store(i, v);
        };
    }
    // The settings-file test loads a file; reloading with empty arguments leaves the next test on
    // defaults.
    void TearDown() override { port::load_features("", ""); }

    // Puts the cursor on a row of a page (the first page when empty).
    void Select(const std::string& page, const std::string& label) {
        // Going back to the first page with an empty cursor stack makes each call start from the
        // same place, whatever the last case left.
        menu_.page_name.clear();
        menu_.cursor_stack.clear();
        menu_.Rebuild();
        if (!page.empty()) {
            // The cursor is put on the page's own row before EnterPage, so a later Back or Left
            // lands on that row.
            menu_.cursor = Row(page);
            menu_.EnterPage(page);
        }
        menu_.cursor = Row(label);
    }
    // A label that is not found adds a test failure but still returns row 0, so the case goes on.
    int Row(const std::string& label) const {
        for (size_t i = 0; i < menu_.rows.size(); ++i)
            if (Label(int(i)) == label) return int(i);
        ADD_FAILURE() << "no row " << label;
        return 0;
    }
    std::string Label(int row) const { return menu_.RowTexts(menu_.rows[size_t(row)]).label; }
    std::string Value(const std::string& label) const { return menu_.RowTexts(menu_.rows[size_t(Row(label))]).value; }
    std::string Selected() const { return Label(menu_.cursor); }

    port::Menu menu_;
    std::vector<int32_t> stored_;
};

TEST_F(MenuNavigation, CursorWrapsAndMovesBeforeActing) {
    // Up on the first row wraps to the last row, and Down on the last row wraps to the first; Up
    // and Down together cancel. With Confirm, the move comes first and the row it reaches is the
    // one confirmed: from Load state, Up and Confirm save the state, and from Quit game, Down and
    // Confirm reach Resume, which closes the menu with no code.
    const struct {
        std::string from;
        int flags;
        std::string to;
        int code;
    } cases[] = {
        {"Save state", kUp, "Resume", Code::None},
        {"Resume", kDown, "Save state", Code::None},
        {"Slot", kUp | kDown, "Slot", Code::None},
        {"Load state", kUp | kConfirm, "Save state", Code::SaveState},
        {"Quit game", kDown | kConfirm, "Resume", Code::None},
    };
    for (const auto& c : cases) {
        Select("", c.from);
        EXPECT_EQ(menu_.HandleInput(c.flags), c.code) << c.from;
        EXPECT_EQ(Selected(), c.to) << c.from;
    }
    EXPECT_FALSE(menu_.open);  // Resume confirmed
}

TEST_F(MenuNavigation, SlotSpeedAndSoundStepInPlace) {
    // The Slot runs from 1 to 9 and wraps both ways; Confirm steps like Right, and Left wins when
    // both arrows are set, so 4 becomes 3. The arrows do not wrap the Speed, which stays at 1/8 or
    // at Full, but Confirm wraps it from 1/8 to Full; with Left and Confirm together at Full it
    // moves on to 1/2.
    const struct {
        std::string row;
        int32_t slot_or_speed;
        int flags;
        std::string shown;
    } cases[] = {
        {"Slot", 1, kLeft, "9"},
        {"Slot", 9, kRight, "1"},
        {"Slot", 9, kConfirm, "1"},
        {"Slot", 4, kLeft | kRight, "3"},
        {"Speed", 3, kRight, "1/8"},
        {"Speed", 3, kConfirm, "Full"},
        {"Speed", 0, kLeft, "Full"},
        {"Speed", 0, kLeft | kConfirm, "1/2"},
        {"Speed", 2, kLeft, "1/2"},
    };
    for (const auto& c : cases) {
        Select("", c.row);
        (c.row == "Slot" ? menu_.slot : menu_.speed_choice) = c.slot_or_speed;
        EXPECT_EQ(menu_.HandleInput(c.flags), Code::None);
        EXPECT_EQ(Value(c.row), c.shown) << c.row << " " << c.slot_or_speed << " " << c.flags;
        EXPECT_TRUE(menu_.open);
    }
    // Sound has two states, so Left, Confirm and Right each flip it.
    for (int flags : {kLeft, kConfirm, kRight}) {
        Select("", "Sound");
        const bool before = menu_.sound_muted;
        menu_.HandleInput(flags);
        EXPECT_NE(menu_.sound_muted, before) << flags;
    }
}

TEST_F(MenuNavigation, FeaturesChangeThroughTheirChoices) {
    // Run-ahead holds at 2 on Right and at 0 on Left, yet still stores that value. Confirm wraps
    // it from 2 to 0, and with Left it still steps forward, from 1 to 2. The Free play switch
    // flips on Confirm, ignores Right when off and stores nothing, and leaves the page on Left. On
    // a group row, Right, alone or with Left, enters its page at the first row, while Left alone
    // does nothing.
    const struct {
        std::string page, row;
        int32_t value;
        int flags;
        std::vector<int32_t> stored;  // what reached set_feature
        std::string selected_after;   // the row selected afterwards, on whichever page
    } cases[] = {
        {"Game", "Run-ahead", 2, kRight, {2}, "Run-ahead"},
        {"Game", "Run-ahead", 2, kConfirm, {0}, "Run-ahead"},
        {"Game", "Run-ahead", 0, kLeft, {0}, "Run-ahead"},
        {"Game", "Run-ahead", 1, kLeft | kConfirm, {2}, "Run-ahead"},
        {"Game", "Free play", 0, kConfirm, {1}, "Free play"},
        {"Game", "Free play", 1, kConfirm, {0}, "Free play"},
        {"Game", "Free play", 0, kRight, {}, "Free play"},
        {"Game", "Free play", 0, kLeft, {}, "Game"},  // a switch: Left goes back
        {"Training", "Training mode", 0, kLeft, {}, "Training"},
        {"Training", "Back", 0, kLeft, {}, "Training"},
        {"Training", "Back", 0, kConfirm, {}, "Training"},
        {"", "Cheats", 0, kRight, {}, "No damage"},
        {"", "Cheats", 0, kLeft | kRight, {}, "No damage"},
        {"", "Cheats", 0, kLeft, {}, "Cheats"},
    };
    const std::vector<std::string> keys = {"run_ahead", "free_play"};
    for (const auto& c : cases) {
        Select(c.page, c.row);
        // Both features start from the case's value, and the log is cleared afterwards so that
        // only what HandleInput stores is compared.
        for (const std::string& key : keys) port::set_feature(key, c.value);
        stored_.clear();
        EXPECT_EQ(menu_.HandleInput(c.flags), Code::None);
        EXPECT_EQ(stored_, c.stored) << c.row << " " << c.flags;
        EXPECT_EQ(Selected(), c.selected_after) << c.row << " " << c.flags;
    }
}

TEST_F(MenuNavigation, ConfirmHandsTheRunnerItsCodes) {
    // Each action row hands back its own code and leaves the menu open. The two Training commands
    // share RunCommand, and command_index tells them apart.
    const struct {
        std::string page, row;
        int code;
    } cases[] = {
        {"", "Save state", Code::SaveState},     {"", "Load state", Code::LoadState},
        {"", "Insert coin", Code::InsertCoin},   {"", "Player 2 joins", Code::Player2Start},
        {"", "Test menu", Code::TestMenu},       {"", "Reset", Code::Reset},
        {"", "Quit game", Code::Quit},           {"Training", "End training", Code::RunCommand},
        {"Training", "Training mode", Code::RunCommand},
    };
    for (const auto& c : cases) {
        Select(c.page, c.row);
        EXPECT_EQ(menu_.HandleInput(kConfirm), c.code) << c.row;
        EXPECT_TRUE(menu_.open) << c.row;  // the runner closes it
    }
    EXPECT_EQ(menu_.command_index, 0u);  // training_mode, the first command

    // Unlike the rows above, Resume closes the menu itself and hands back no code.
    Select("", "Resume");
    EXPECT_EQ(menu_.HandleInput(kConfirm), Code::None);
    EXPECT_FALSE(menu_.open);
}

TEST_F(MenuNavigation, BackFlagMessagesAndTheGamesButtons) {
    // Back outweighs Confirm. From Infinite time it leaves the Cheats page for the Cheats row
    // instead of flipping the cheat, and a second Back on the first page closes the menu.
    Select("Cheats", "Infinite time");
    EXPECT_EQ(menu_.HandleInput(kBack | kConfirm), Code::None);
    EXPECT_EQ(Selected(), "Cheats");
    EXPECT_EQ(menu_.HandleInput(kBack), Code::None);
    EXPECT_FALSE(menu_.open);

    menu_.message = "kept";
    EXPECT_EQ(menu_.HandleInput(kDown), Code::None);  // a closed menu takes nothing
    EXPECT_EQ(menu_.message, "kept");

    // HandleGameInput takes the game's button bits. With no bits the message stays, the coin bit
    // clears it without moving, and the up and down bits move from Insert coin to the rows beside
    // it, Sound and Player 2 joins.
    const struct {
        uint16_t bits;
        std::string message;  // left after the step
        std::string selected;
    } cases[] = {
        {0x000, "kept", "Insert coin"},
        {0x800, "", "Insert coin"},        // the coin: no flag, yet the message goes
        {0x008, "", "Sound"},              // up
        {0x004, "", "Player 2 joins"},     // down
    };
    for (const auto& c : cases) {
        // The Back steps above closed the menu, and a closed menu ignores input, so each case
        // reopens it first.
        menu_.Reopen();
        Select("", "Insert coin");
        menu_.message = "kept";
        EXPECT_EQ(menu_.HandleGameInput(c.bits), Code::None);
        EXPECT_EQ(menu_.message, c.message) << c.bits;
        EXPECT_EQ(Selected(), c.selected) << c.bits;
    }
    // Each of these three bits confirms the selected row.
    for (uint16_t confirm : {0x010, 0x200, 0x400}) {
        Select("", "Insert coin");
        EXPECT_EQ(menu_.HandleGameInput(confirm), Code::InsertCoin) << confirm;
    }
}

TEST_F(MenuNavigation, SpeedDivisorsAndTheSpeedKeys) {
    // Speed choices 0 to 3 divide by 1, 2, 4 and 8.
    const int divisors[] = {1, 2, 4, 8};
    for (int choice = 0; choice < 4; ++choice) {
        menu_.speed_choice = choice;
        EXPECT_EQ(menu_.SpeedDivisor(), divisors[choice]);
    }
    // SetSpeed takes a divisor and picks the first choice whose divisor is at least that number,
    // capped at the last choice: 3 gives 4 (choice 2), 5 and 16 both give 8, and 0 or 1 give Full.
    const struct {
        int asked, choice;
    } cases[] = {{16, 3}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
    for (const auto& c : cases) {
        menu_.SetSpeed(c.asked);
        EXPECT_EQ(menu_.speed_choice, c.choice) << c.asked;
    }
    port::Menu never_opened;  // the run's '-' key works before the menu is first opened
    // A menu that was never opened reports divisor 1, so doubling it asks for 2 and lands on
    // choice 1.
    never_opened.SetSpeed(never_opened.SpeedDivisor() * 2);
    EXPECT_EQ(never_opened.SpeedDivisor(), 2);
}

TEST_F(MenuNavigation, ChangesReachTheSettingsFileInOrder) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/settings.ini";
    menutest::WriteText(path, "[features]\npreset=enhanced\n");
    port::load_features(path, "");
    Select("Display", "Window size");
    // Each Right step stores a feature change, and the settings file follows.
    menu_.HandleInput(kRight);
    menu_.HandleInput(kRight);
    EXPECT_EQ(Value("Window size"), "4x");
    // The preset becomes custom and every feature is written with its current value in one block.
    // Since only the window size was stepped, free_play=1 comes from the enhanced preset.
    EXPECT_EQ(menutest::ReadText(path),
              "[features]\npreset=custom\nfree_play=1\nno_damage=0\nno_damage_2=0\ninfinite_time=0\none_hit=0\n"
              "full_gauge=0\ninput_display=0\nrun_ahead=0\ndisplay_scaling=0\ndisplay_shape=0\nwindow_size=2\n");
}

}  // namespace
