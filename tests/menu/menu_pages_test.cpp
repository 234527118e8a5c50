// The in-game menu's pages: the rows Menu::Open builds from the registry, and what each
// row shows for a set of feature values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/feature_listing.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/menu.h"

namespace {

using port::MenuRowKind;
using port::MenuValueState;

// Each row as "label=value", with "|" in front of a row that opens a block.
std::vector<std::string> Shown(const port::Menu& menu) {
    std::vector<std::string> shown;
    for (const port::MenuRow& row : menu.rows) {
        const port::MenuRowTexts t = menu.RowTexts(row);
        // A row with gap_before gets the | mark, and a row without a value shows its label alone.
        shown.push_back((row.gap_before ? "|" : "") + t.label + (t.value.empty() ? "" : "=" + t.value));
    }
    return shown;
}

// A missing label adds a test failure and returns row 0, so the test can go on.
int RowOf(const port::Menu& menu, const std::string& label) {
    for (size_t i = 0; i < menu.rows.size(); ++i)
        if (menu.RowTexts(menu.rows[i]).label == label) return int(i);
    ADD_FAILURE() << "no row " << label;
    return 0;
}

class MenuPages : public testing::Test {
protected:
    // Each test reloads the defaults when it ends, so values it loads or changes do not reach the
    // next test.
    static void SetUpTestSuite() { port::register_features(); }
    void TearDown() override { port::load_features("", ""); }
};

TEST_F(MenuPages, FirstPageAndGroupPagesFromTheRegistry) {
    port::Menu menu;
    menu.Open(true);
    EXPECT_TRUE(menu.open);
    // The first page has gaps before Game and Reset. Group rows show ">", and the Slot, Speed and
    // Sound rows show their values.
    EXPECT_EQ(Shown(menu), (std::vector<std::string>{
                               "Save state", "Load state", "Slot=1", "|Game=>", "Cheats=>", "Training=>", "Display=>",
                               "Speed=Full", "Sound=On", "Insert coin", "Player 2 joins", "Test menu", "|Reset",
                               "Quit game", "Resume"}));

    const struct {
        std::string page;
        std::vector<std::string> rows;
    } pages[] = {
        {"Game", {"Free play=Off", "Run-ahead=Off", "Back"}},
        {"Cheats",
         {"No damage=Off", "No damage, player 2=Off", "Infinite time=Off", "One-hit knockouts=Off",
          "Full POWER bars=Off", "Back"}},
        {"Training", {"Training mode", "End training", "Input display=Off", "Back"}},
        {"Display", {"Scaling=Sharp", "Picture shape=4:3", "Window size=3x", "Back"}},
    };
    // Each group page lists its features and commands and ends with a Back row; Back returns the
    // cursor to the group's row on the first page.
    for (const auto& p : pages) {
        menu.cursor = RowOf(menu, p.page);
        menu.EnterPage(p.page);
        EXPECT_EQ(Shown(menu), p.rows) << p.page;
        EXPECT_EQ(menu.RowTexts(menu.rows.back()).help, "To the first page (Left does the same).");
        menu.Back();
        EXPECT_EQ(menu.cursor, RowOf(menu, p.page));
    }

    // Open(false) leaves out Save state, Load state and Slot, so the page starts at Game and Reset
    // moves from index 12 to 9.
    menu.Open(false);
    EXPECT_EQ(Shown(menu).front(), "Game=>");
    EXPECT_EQ(Shown(menu)[9], "|Reset");
}

TEST_F(MenuPages, RowTextsFollowTheValues) {
    // The second argument turns features on or sets them; run_ahead=9 and display_shape=-3 lie
    // outside their choices.
    port::load_features("", "no_damage,infinite_time,run_ahead=9,display_shape=-3,free_play");
    port::Menu menu;
    menu.sound_muted = true;  // as --mute leaves it
    menu.Open(true);
    menu.slot = 7;
    menu.SetSpeedChoice(2);
    // Picture shape shows 4:3, the same text as its default Scaling-like rows, yet counts as
    // Changed, so the state follows the stored value and not the text. Group rows count the
    // features that are on: two on Cheats and two on Game, none on Training, which stays
    // Unchanged. The Slot and rows without a value are Plain.
    const struct {
        std::string page, label, value;
        MenuValueState state;
    } cases[] = {
        {"", "Slot", "7", MenuValueState::Plain},
        {"", "Speed", "1/4", MenuValueState::Changed},
        {"", "Sound", "Muted", MenuValueState::Changed},
        {"", "Cheats", "2 on  >", MenuValueState::Changed},
        {"", "Training", ">", MenuValueState::Unchanged},
        {"", "Game", "2 on  >", MenuValueState::Changed},
        {"", "Insert coin", "", MenuValueState::Plain},
        {"Game", "Free play", "On", MenuValueState::Changed},
        {"Game", "Run-ahead", "2 frames", MenuValueState::Changed},  // beyond the choices: the last
        {"Display", "Picture shape", "4:3", MenuValueState::Changed},  // below them: the first
        {"Display", "Scaling", "Sharp", MenuValueState::Unchanged},
        {"Cheats", "One-hit knockouts", "Off", MenuValueState::Unchanged},
    };
    for (const auto& c : cases) {
        menu.page_name = c.page;
        menu.Rebuild();
        const port::MenuRowTexts t = menu.RowTexts(menu.rows[size_t(RowOf(menu, c.label))]);
        EXPECT_EQ(t.value, c.value) << c.label;
        EXPECT_EQ(t.state, c.state) << c.label;
    }
    menu.page_name.clear();
    menu.Rebuild();
    EXPECT_EQ(menu.RowTexts(menu.rows[size_t(RowOf(menu, "Cheats"))]).help, "The page of Cheats choices.");
    EXPECT_EQ(menu.RowTexts(menu.rows[size_t(RowOf(menu, "Test menu"))]).help,
              "The game's own operator menu (the board's test switch, F2): its settings, such as difficulty and "
              "rounds. Its Exit row goes back.");
}

TEST_F(MenuPages, CommandsWithoutAGroupAndAnEmptyRegistry) {
    auto& registry = port::feature_registry();
    port::Menu menu;

    // A command with an empty group goes on the first page just before Game and takes the gap Game
    // had; it is popped afterwards so later opens see the registry as registered.
    registry.commands.push_back({"loose", "", "Loose command", "Has no page.", nullptr, 0});
    menu.Open(true);
    EXPECT_EQ(Shown(menu)[3], "|Loose command");
    EXPECT_EQ(Shown(menu)[4], "Game=>");
    registry.commands.pop_back();

    // With no features or commands the four group rows vanish, leaving 11. The registry is
    // restored straight after Open, so later tests see it whole.
    const port::FeatureRegistry kept = registry;
    registry.features.clear();
    registry.commands.clear();
    menu.Open(true);
    registry = kept;
    EXPECT_EQ(menu.rows.size(), 11u);
    EXPECT_EQ(Shown(menu)[3], "|Speed=Full");  // the gap falls on the block's first row
}

TEST_F(MenuPages, ReopeningKeepsThePageAndTheRow) {
    port::Menu menu;
    menu.Open(true);
    menu.cursor = RowOf(menu, "Training");
    menu.EnterPage("Training");
    // Confirm on Training mode hands back RunCommand, and reopening the menu keeps the Training
    // page and that row.
    EXPECT_EQ(menu.HandleInput(port::MenuNav::Confirm), port::MenuActionCode::RunCommand);
    menu.open = false;  // the runner ran the command and closed the menu
    menu.Open(true);
    EXPECT_EQ(menu.page_name, "Training");
    EXPECT_EQ(menu.RowTexts(menu.rows[size_t(menu.cursor)]).label, "Training mode");

    menu.cursor = 99;  // beyond the page's rows: the last row
    menu.Reopen();
    // The Training page has four rows, so 99 is clamped to index 3.
    EXPECT_EQ(menu.cursor, 3);

    // A page that lost its rows shows the first page at the row it was entered from.
    menu.page_name = "Gone";
    // The stack's first entry, 5, is the row on the first page. Rebuild drops the page it cannot
    // find, returns to that row and empties the stack.
    menu.cursor_stack = {5, 2};
    menu.Rebuild();
    EXPECT_EQ(menu.page_name, "");
    EXPECT_EQ(menu.cursor, 5);
    EXPECT_TRUE(menu.cursor_stack.empty());
}

TEST_F(MenuPages, ANewDefinitionKeepsTheSpeedWithinItsChoices) {
    port::Menu menu;
    menu.Open(true);
    menu.SetSpeedChoice(3);
    // The copied definition keeps only two speed choices, so choice 3 is clamped to the last one,
    // 1, shown as 1/2.
    port::MenuDefinition fewer = menu.definition;
    fewer.speed_choices = {"Full", "1/2"};
    menu.SetDefinition(fewer);
    EXPECT_EQ(menu.speed_choice, 1);
    EXPECT_EQ(menu.RowTexts(menu.rows[size_t(RowOf(menu, "Speed"))]).value, "1/2");

    // With no speed choices the Speed falls to 0 and its row goes, and with no get_muted the Sound
    // row goes too, so 15 rows become 13.
    fewer.speed_choices.clear();
    fewer.get_muted = nullptr;
    menu.SetDefinition(fewer);
    EXPECT_EQ(menu.speed_choice, 0);
    EXPECT_EQ(menu.rows.size(), 13u);  // neither Speed nor Sound
}

}  // namespace
