// vtrl-launcher's Features page as a program: the listing of a fake game program or of the
// real one, --press scripts, settings.ini afterwards and the pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/support/launcher_copy.h"
#include "launcher/support/same_picture.h"
#include "menu/ini/ini.h"

using namespace launchertest;

namespace {

// Just after "run" in the search field.
const PictureBox kCaret{314, 204, 317, 220};

// A game program whose listing is printf's text of `format`.
std::string listing_game(const std::string& format) { return "#!/bin/sh\nprintf '" + format + "'\n"; }

// A switch on under enhanced, a choice, and a switch off under every preset.
const char kListing[] =
    "free_play\\tGame\\t2\\tFree play\\tStart works without a coin.\\n"
    "run_ahead\\tGame\\t0\\tRun-ahead\\tShows the game ahead.\\tOff|1 frame|2 frames\\n"
    "no_damage\\tCheats\\t0\\tNo damage\\tHealth stays.\\n";

class FeaturesPage : public testing::Test, protected LauncherCopy {
  protected:
    FeaturesPage() : LauncherCopy(VTRL_LAUNCHER) {}

    // The lines of section `features` in settings.ini, in file order.
    std::vector<std::string> features() const {
        ornast::Ini ini(sandbox_.data() + "/settings.ini");
        ini.load();
        std::vector<std::string> lines;
        std::string section;
        for (const std::string& line : ini.lines())
            if (!ornast::parse_section_line(line, section) && section == "features" && !line.empty())
                lines.push_back(line);
        return lines;
    }
};

TEST_F(FeaturesPage, TheRealGamesListingFillsThePageAndASearchCountsItsMatches) {
    use_game(VTRL_APP);
    // Ctrl+F puts the focus in the search field; "run" leaves one card of one row.
    const ProcessResult run = launch("1f\"run\"", "search");
    ASSERT_EQ(run.status, 0) << run.error_output;
    // The caret may be in either phase of its blink.
    EXPECT_TRUE(SamePictureOutside(picture("search"), LauncherReference("features_search.png"), {kCaret}));
}

TEST_F(FeaturesPage, ASwitchFreezesThePresetAndEnhancedEmptiesTheValuesAgain) {
    use_game_script(listing_game(kListing));
    // Into the page (the preset), down past the search to free play's switch, Space.
    ProcessResult run = launch("1urdds", "switched");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(features(),
              (std::vector<std::string>{"preset=custom", "free_play=0", "run_ahead=0", "no_damage=0"}));
    // Space opens the presets on Custom, Up to Enhanced, Space takes it.
    run = launch("1ursus", "enhanced");
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(features(), (std::vector<std::string>{"preset=enhanced", "free_play=", "run_ahead=", "no_damage="}));
}

TEST_F(FeaturesPage, AListingWithoutAFeatureLineShowsThatThereAreNone) {
    const std::string scripts[] = {
        listing_game("free_play\\tGame\\t2\\tFree play\\n"),                       // four fields
        listing_game("\\001\\377garbage\\n\\n|||\\n") + "kill -SEGV $$\n",        // garbage, then a crash
        "#!/bin/sh\nexit 3\n",                                                     // nothing at all
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        use_game_script(script);
        const ProcessResult run = launch("1", "none");
        ASSERT_EQ(run.status, 0) << run.error_output;
        EXPECT_TRUE(SamePictureOutside(picture("none"), LauncherReference("features_none.png"), {}));
    }
}

}  // namespace
