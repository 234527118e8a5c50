// The Features page's search: which features match, their groups in order, the count line.
#include "launcher/core/feature_search.h"

#include <gtest/gtest.h>

namespace {

using ornast::FeatureDesc;

// Twelve features in four groups; the groups come back in the order they first occur.
std::vector<FeatureDesc> twelve() {
    // Cases refer to features by their index in this list, from 0 (free_play) to 11 (full_gauge).
    // A search's groups follow the order of its first matching feature in each group. So "show"
    // matches 4, 5 and 9 and yields Training, then Game.
    return {
        {"free_play", "Game", "Free play", "Start works without a coin.", 2, {}},
        {"no_damage", "Cheats", "No damage", "Player 1's health does not go down.", 0, {}},
        {"infinite_time", "Cheats", "Infinite time", "The round's clock stands still.", 0, {}},
        {"one_hit", "Cheats", "One-hit knockouts", "Any blow that lands ends the round.", 0, {}},
        {"input_display", "Training", "Input display", "Shows each player's last inputs.", 0, {}},
        {"run_ahead", "Game", "Run-ahead", "Shows the game ahead.", 0, {"Off", "1 frame", "2 frames"}},
        {"display_scaling", "Display", "Scaling", "How the picture is enlarged.", 0, {"Sharp", "Whole pixels", "Smooth"}},
        {"display_shape", "Display", "Picture shape", "The picture's proportions.", 0, {"4:3", "Square pixels", "Fill"}},
        {"window_size", "Display", "Window size", "The window's size.", 0, {"3x", "2x", "4x"}},
        {"hitboxes", "Training", "Hit boxes", "Shows where blows land.", 4, {}},
        {"frame_data", "Training", "Frame data", "Counts the frames of each move.", 4, {}},
        {"full_gauge", "Cheats", "Full POWER bars", "The gauges stay full.", 0, {}},
    };
}

// Blank or whitespace-only text returns every feature with an empty count line. "PIXELS" finding 6
// and 7 through their choices shows that case is ignored. "training frame" keeps only 10: the
// group supplies "training", and run_ahead, though it has "1 frame", is in Game. Words split on
// any run of whitespace, so "round  clock" works.
TEST(FeatureSearch, WordsMatchAnyFieldInAnyCase) {
    const struct {
        const char* text;
        std::vector<size_t> matches;
        std::vector<std::string> groups;
        const char* count_line;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {"Game", "Cheats", "Training", "Display"}, ""},
        {" \t ", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {"Game", "Cheats", "Training", "Display"}, ""},
        {"run", {5}, {"Game"}, "1 of 12 features"},
        {"PIXELS", {6, 7}, {"Display"}, "2 of 12 features"},
        {"power", {11}, {"Cheats"}, "1 of 12 features"},
        // One word in the title, one in a choice; the key and the group are searched too.
        {"scaling smooth", {6}, {"Display"}, "1 of 12 features"},
        {"window_size", {8}, {"Display"}, "1 of 12 features"},
        {"training frame", {10}, {"Training"}, "1 of 12 features"},
        {"show", {4, 5, 9}, {"Training", "Game"}, "3 of 12 features"},
        {"blow", {3, 9}, {"Cheats", "Training"}, "2 of 12 features"},
        {"frame s", {5, 10}, {"Game", "Training"}, "2 of 12 features"},
        {"3 fill", {7}, {"Display"}, "1 of 12 features"},
        {"round  clock", {2}, {"Cheats"}, "1 of 12 features"},
        {"nothing here", {}, {}, "No features match."},
    };
    // The list is built once and reused, because search_features only reads it.
    const std::vector<FeatureDesc> list = twelve();
    for (const auto& c : cases) {
        const FeatureSearch search = search_features(list, c.text);
        // searching must be true exactly when a count line is expected, which is every case except
        // the blank texts.
        EXPECT_EQ(search.searching, *c.count_line != '\0') << c.text;
        EXPECT_EQ(search.matches, c.matches) << c.text;
        EXPECT_EQ(search.groups, c.groups) << c.text;
        EXPECT_EQ(search.count_line, c.count_line) << c.text;
    }
}

}  // namespace
