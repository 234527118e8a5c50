/*
 * Checks how ornast reads feature values from the [features] section of a settings file and how it
 * rewrites that section. A feature's own text wins, and a missing or empty text falls back to the
 * preset word. set_feature_choice first freezes a preset other than custom into own lines, and
 * set_feature_preset empties those lines again. Every test works on an Ini that Loaded builds from
 * lines written to a temporary file, with one of two FeatureDesc tables.
 */
#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "menu/ini/feature_choices.h"
#include "support/text_file.h"

using ornast::FeatureDesc;
using ornast::Ini;
using Lines = std::vector<std::string>;

namespace {

// Under preset=enhanced only free_play, whose flags are 2, reads 1. scratch, with flags 8, reads 0
// even when the file says 1, and it is never written. run_ahead's three choices allow the values 0
// to 2.
const std::vector<FeatureDesc> kFeatures = {
    {"free_play", "Game", "Free play", "", 2, {}},
    {"no_damage", "Cheats", "No damage", "", 0, {}},
    {"run_ahead", "Game", "Run-ahead", "", 0, {"Off", "1 frame", "2 frames"}},
    {"scratch", "Game", "Never stored", "", 8, {}},
};

// Three of group G are exclusive; one of G is not; H is another group.
const std::vector<FeatureDesc> kGroups = {
    {"a", "G", "", "", 4, {}},
    {"b", "G", "", "", 4, {}},
    {"c", "H", "", "", 4, {}},
    {"d", "G", "", "", 0, {}},
    {"e", "G", "", "", 4 | 2, {"x", "y", "z"}},
};

class FeatureChoices : public ::testing::Test {
protected:
    // Writes the lines to settings.ini in the fixture's folder, each ended by a line feed, then
    // loads them.
    Ini Loaded(const Lines& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        std::string path = dir_.Path() + "/settings.ini";
        menutest::WriteText(path, text);
        Ini ini(path);
        ini.load();
        return ini;
    }

    testfiles::TempFolder dir_;
};

}  // namespace

TEST_F(FeatureChoices, ValuesComeFromOwnTextsThenThePreset) {
    struct Case {
        Lines lines;
        std::vector<int> values;  // free_play, no_damage, run_ahead, scratch
    };
    // The preset word is matched with case, so Enhanced gives nothing. For on/off features only 0,
    // off, false and no read 0, while 2, -3, 00 and Off read 1. A choice at or past the choice
    // count reads 0, text after the digits is ignored (2x reads 2), and keys outside [features]
    // are not read.
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},
        {{"[features]", "preset=enhanced"}, {1, 0, 0, 0}},
        {{"[features]", "preset=Enhanced"}, {0, 0, 0, 0}},
        {{"[features]", "preset=custom"}, {0, 0, 0, 0}},
        {{"[features]", "preset=enhanced", "free_play=0"}, {0, 0, 0, 0}},
        {{"[features]", "preset=enhanced", "free_play="}, {1, 0, 0, 0}},
        {{"[features]", "preset=pure", "free_play=1"}, {1, 0, 0, 0}},
        {{"[features]", "preset=enhanced", "free_play=off"}, {0, 0, 0, 0}},
        {{"[features]", "preset=custom", "free_play=no", "no_damage=false"}, {0, 0, 0, 0}},
        {{"[features]", "free_play=2", "no_damage=on"}, {1, 1, 0, 0}},
        {{"[features]", "free_play=yes", "no_damage=-3"}, {1, 1, 0, 0}},
        {{"[features]", "free_play=00", "no_damage=Off"}, {1, 1, 0, 0}},
        {{"[features]", "run_ahead=7"}, {0, 0, 0, 0}},
        {{"[features]", "run_ahead=2"}, {0, 0, 2, 0}},
        {{"[features]", "run_ahead=-1"}, {0, 0, 1, 0}},
        {{"[features]", "run_ahead=2x"}, {0, 0, 2, 0}},
        {{"[features]", "run_ahead=4294967298"}, {0, 0, 0, 0}},  // too large for an int: no choice, not 2
        {{"[features]", "run_ahead= 2 "}, {0, 0, 2, 0}},
        {{"[features]", "scratch=1"}, {0, 0, 0, 0}},
        {{"[other]", "free_play=1", "preset=enhanced"}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        EXPECT_EQ(ornast::feature_values(Loaded(c.lines), kFeatures), c.values);
    }
}

TEST_F(FeatureChoices, PresetWordDefaultsToPure) {
    // With no preset word or an empty one, pure is reported; other text comes back trimmed.
    EXPECT_EQ(ornast::feature_preset(Loaded({})), "pure");
    EXPECT_EQ(ornast::feature_preset(Loaded({"[features]", "preset="})), "pure");
    EXPECT_EQ(ornast::feature_preset(Loaded({"[features]", "preset = odd"})), "odd");
}

TEST_F(FeatureChoices, OnlyTheEarliestFeatureOfAnExclusiveGroupReadsOn) {
    // a and b share group G with flags 4, so only a reads 1. c is in H and d lacks the flag, so
    // both keep their 1, and e reads 0 behind a. With a and b off, e keeps its 2.
    Ini ini = Loaded({"[features]", "a=1", "b=1", "c=1", "d=1", "e=2"});
    EXPECT_EQ(ornast::feature_values(ini, kGroups), (std::vector<int>{1, 0, 1, 1, 0}));
    ini = Loaded({"[features]", "a=0", "b=off", "c=1", "d=1", "e=2"});
    EXPECT_EQ(ornast::feature_values(ini, kGroups), (std::vector<int>{0, 0, 1, 1, 2}));
    // b's own 1 makes it the only member of its group that reads on.
    ini = Loaded({"[features]", "preset=enhanced", "b=1"});
    EXPECT_EQ(ornast::feature_values(ini, kGroups), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(FeatureChoices, ChoosingUnderAPresetFreezesItFirst) {
    Ini pure = Loaded({"[features]"});
    // With no preset word the file counts as pure. Each stored feature's current value is written
    // and scratch is skipped. The choice fills index 2, and preset=custom comes last because no
    // preset line existed.
    ornast::set_feature_choice(pure, kFeatures, 2, 2);
    EXPECT_EQ(pure.lines(), (Lines{"[features]", "free_play=0", "no_damage=0", "run_ahead=2", "preset=custom"}));

    Ini enhanced = Loaded({"# mine", "[features]", "preset=enhanced", "no_damage=on"});
    // The existing preset line becomes custom in place, and no_damage keeps its own text on.
    // free_play gets the 1 the preset gave it. The 9 is written as given and reads back 0.
    ornast::set_feature_choice(enhanced, kFeatures, 2, 9);
    EXPECT_EQ(enhanced.lines(), (Lines{"# mine", "[features]", "preset=custom", "no_damage=on", "free_play=1",
                                       "run_ahead=9"}));
    EXPECT_EQ(ornast::feature_values(enhanced, kFeatures), (std::vector<int>{1, 1, 0, 0}));

    // Under custom only the chosen value is written.
    ornast::set_feature_choice(enhanced, kFeatures, 0, 0);
    EXPECT_EQ(enhanced.lines(), (Lines{"# mine", "[features]", "preset=custom", "no_damage=on", "free_play=0",
                                       "run_ahead=9"}));

    // Out of range or never stored: nothing is written.
    Ini untouched = Loaded({"[features]", "preset=enhanced"});
    // Index 3 is scratch, which is never stored, and index 4 is past the table's end.
    ornast::set_feature_choice(untouched, kFeatures, 3, 1);
    ornast::set_feature_choice(untouched, kFeatures, 4, 1);
    EXPECT_EQ(untouched.lines(), (Lines{"[features]", "preset=enhanced"}));
}

TEST_F(FeatureChoices, ChoosingOneOfAGroupWritesOffToTheOthersThatAreNotOff) {
    Ini ini = Loaded({"[features]", "preset=custom", "a=1", "b=0", "c=1", "d=1", "e="});
    // a's 1 and e's empty text both become 0; c in another group and d without the group flag keep
    // their lines.
    ornast::set_feature_choice(ini, kGroups, 1, 1);
    EXPECT_EQ(ini.lines(), (Lines{"[features]", "preset=custom", "a=0", "b=1", "c=1", "d=1", "e=0"}));

    ini = Loaded({"[features]", "preset=custom", "a=1", "b=off"});
    // Choosing 0 writes only b's own line.
    ornast::set_feature_choice(ini, kGroups, 1, 0);
    EXPECT_EQ(ini.lines(), (Lines{"[features]", "preset=custom", "a=1", "b=0"}));
}

TEST_F(FeatureChoices, APresetEmptiesEveryOwnValueUnlessItIsCustom) {
    Ini ini = Loaded({"[features]", "preset=custom", "free_play=0", "no_damage=1", "run_ahead=2", "scratch=1"});
    ornast::set_feature_preset(ini, kFeatures, "custom");
    EXPECT_EQ(ini.get("features", "preset"), "custom");
    EXPECT_EQ(ini.get("features", "run_ahead"), "2");

    ornast::set_feature_preset(ini, kFeatures, "enhanced");
    EXPECT_EQ(ini.lines(),
              (Lines{"[features]", "preset=enhanced", "free_play=", "no_damage=", "run_ahead=", "scratch="}));
    EXPECT_EQ(ornast::feature_values(ini, kFeatures), (std::vector<int>{1, 0, 0, 0}));

    Ini fresh = Loaded({});
    // With no feature lines there is nothing to empty; only the section and the preset line are
    // added.
    ornast::set_feature_preset(fresh, kFeatures, "pure");
    EXPECT_EQ(fresh.lines(), (Lines{"[features]", "preset=pure"}));
}
