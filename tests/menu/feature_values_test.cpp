/*
 * Tests port's running feature values. load_features reads a settings file plus a comma-separated
 * text that overrides it for this run only. set_feature changes one value and writes it back,
 * first freezing a preset into custom. Features marked not stored change only in memory, and
 * unlisted ones are mirrored into launcher.ini beside the settings file. After each test the
 * fixture removes any features the test pushed and reloads with no file and no text, so no value
 * carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_folder.h"
#include "menu/feature_listing.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/ini/ini.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using menutest::ReadText;
using menutest::WriteText;
using port::feature_value;

namespace {

class FeatureValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() { port::register_features(); }

    // Counts the features now registered so TearDown can erase the ones a test pushed.
    void SetUp() override { registered_ = port::feature_registry().features.size(); }
    void TearDown() override {
        auto& features = port::feature_registry().features;
        features.erase(features.begin() + ptrdiff_t(registered_), features.end());
        port::load_features("", "");
    }

    std::string Settings(const std::string& text) const {
        std::string path = dir_.Path() + "/settings.ini";
        WriteText(path, text);
        return path;
    }

    testfiles::TempFolder dir_;
    size_t registered_ = 0;
};

}  // namespace

TEST_F(FeatureValues, FeaturesTextOverridesTheFileForThisRunOnly) {
    const std::string text = "[features]\nfree_play=1\nno_damage=0\nrun_ahead=1\n";
    std::string path = Settings(text);

    // A bare key reads 1, a leading minus reads 0, and key=value sets that value; the file's own
    // values lose to these.
    port::load_features(path, "no_damage, -free_play,run_ahead=2");
    EXPECT_EQ(feature_value("no_damage"), 1);
    EXPECT_EQ(feature_value("free_play"), 0);
    EXPECT_EQ(feature_value("run_ahead"), 2);

    // Items are trimmed before the split at '=', so "run_ahead = 2" sets a key "run_ahead " and
    // leaves run_ahead at the file's 1. The empty item is skipped, bogus reads 1 though no feature
    // has it, and 9x reads 9. Each load starts afresh, so free_play is the file's 1 again.
    port::load_features(path, "run_ahead = 2,, bogus ,window_size=9x");
    EXPECT_EQ(feature_value("run_ahead"), 1);
    EXPECT_EQ(feature_value("run_ahead "), 2);
    EXPECT_EQ(feature_value("free_play"), 1);
    EXPECT_EQ(feature_value("bogus"), 1);
    EXPECT_EQ(feature_value("window_size"), 9);
    EXPECT_EQ(feature_value("never_heard_of"), 0);
    EXPECT_TRUE(port::feature_on("free_play"));
    EXPECT_FALSE(port::feature_on("infinite_time"));
    // Neither load wrote to the file.
    EXPECT_EQ(ReadText(path), text);
}

TEST_F(FeatureValues, MenuChangeFreezesThePresetIntoTheFile) {
    std::string path = Settings("[features]\npreset=enhanced\n");
    port::load_features(path, "");
    EXPECT_EQ(feature_value("free_play"), 1);

    // The first change under enhanced writes preset=custom and every stored feature's current
    // value in registry order, so the file gives the same values without the preset.
    port::set_feature("window_size", 2);
    EXPECT_EQ(feature_value("window_size"), 2);
    EXPECT_EQ(ReadText(path),
              "[features]\npreset=custom\nfree_play=1\nno_damage=0\nno_damage_2=0\ninfinite_time=0\none_hit=0\n"
              "full_gauge=0\ninput_display=0\nrun_ahead=0\ndisplay_scaling=0\ndisplay_shape=0\nwindow_size=2\n");
}

TEST_F(FeatureValues, FileKeepsItsOwnValueForFeaturesSetOnlyForThisRun) {
    std::string path = Settings("[features]\npreset=custom\nno_damage=0\n");
    port::load_features(path, "no_damage");
    // Under custom only the changed feature is written, so the file keeps no_damage=0 even though
    // this run has 1.
    port::set_feature("one_hit", 1);
    EXPECT_EQ(feature_value("no_damage"), 1);
    EXPECT_EQ(ReadText(path), "[features]\npreset=custom\nno_damage=0\none_hit=1\n");

    // A key no feature has changes the running value and no file.
    port::set_feature("bogus", 3);
    EXPECT_EQ(feature_value("bogus"), 3);
    EXPECT_EQ(ReadText(path), "[features]\npreset=custom\nno_damage=0\none_hit=1\n");
}

TEST_F(FeatureValues, WithoutSettingsPathNothingIsWritten) {
    fs::path before = fs::current_path();
    // The working folder is the empty temporary one, so a file written under a relative name would
    // show there.
    fs::current_path(dir_.Path());
    port::load_features("", "");
    port::set_feature("run_ahead", 1);
    EXPECT_EQ(feature_value("run_ahead"), 1);
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
    fs::current_path(before);
}

TEST_F(FeatureValues, ExclusiveGroupsUnstoredFeaturesAndTheLauncherMirror) {
    auto& features = port::feature_registry().features;
    features.push_back({"mode_a", "Modes", "A", "", ornast::kFeatureOneOfGroup, {}});
    features.push_back({"mode_b", "Modes", "B", "", ornast::kFeatureOneOfGroup, {}});
    features.push_back({"scratch", "Modes", "S", "", ornast::kFeatureNotStored, {}});
    features.push_back({"vsync", "Display", "V", "", ornast::kFeatureNotListed, {}});

    std::string path = Settings("[features]\npreset=custom\nmode_a=1\nscratch=1\n");
    WriteText(dir_.Path() + "/launcher.ini", "[video]\nvsync=0\n");
    // The file's scratch=1 is ignored on load because scratch is not stored.
    port::load_features(path, "");
    EXPECT_EQ(feature_value("mode_a"), 1);
    EXPECT_EQ(feature_value("scratch"), 0);

    // Choosing mode_b turns mode_a off both in memory and on disk.
    port::set_feature("mode_b", 1);
    EXPECT_EQ(feature_value("mode_a"), 0);
    EXPECT_EQ(feature_value("mode_b"), 1);
    EXPECT_EQ(ReadText(path), "[features]\npreset=custom\nmode_a=0\nscratch=1\nmode_b=1\n");

    port::set_feature("scratch", 5);
    EXPECT_EQ(feature_value("scratch"), 5);
    EXPECT_EQ(ReadText(path), "[features]\npreset=custom\nmode_a=0\nscratch=1\nmode_b=1\n");
    // The reset puts the unstored scratch back to 0 and leaves the stored mode_b at 1.
    port::reset_features();
    EXPECT_EQ(feature_value("scratch"), 0);
    EXPECT_EQ(feature_value("mode_b"), 1);

    // vsync is not listed, so it is mirrored into launcher.ini's [video] section, where the value
    // 4 is written as 1. Once that file is gone, a change creates no new one.
    port::set_feature("vsync", 4);
    EXPECT_EQ(ReadText(dir_.Path() + "/launcher.ini"), "[video]\nvsync=1\n");
    fs::remove(dir_.Path() + "/launcher.ini");
    port::set_feature("vsync", 0);
    EXPECT_FALSE(fs::exists(dir_.Path() + "/launcher.ini"));
}

// A settings file the game cannot read (here one too large) is said once at the opening and
// kept while it stays so; once it reads again, a change goes onto its lines. One that was read
// at the opening and cannot be read at a change is said there.
TEST_F(FeatureValues, AFileThatCouldNotBeReadIsKeptUntilItReads) {
    const std::string text = "# mine\n[features]\npreset=custom\n";
    const std::string path = Settings(text);
    // One byte past kLargestIniFile makes the file unreadable to the loader.
    const auto too_large = [&] { fs::resize_file(path, ornast::kLargestIniFile + 1); };
    const std::string kept = path + " could not be read (File too large); the file is kept as it is";

    too_large();
    testing::internal::CaptureStderr();
    port::load_features(path, "");
    port::set_feature("one_hit", 1);
    // The load and the change together print one line; the change adds nothing of its own.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "--settings: " + kept + " and feature changes are not saved\n");
    EXPECT_EQ(fs::file_size(path), ornast::kLargestIniFile + 1);

    WriteText(path, text);
    // Now that the file reads again, the change reads it and appends to its lines.
    port::set_feature("one_hit", 1);
    EXPECT_EQ(ReadText(path), text + "one_hit=1\n");

    port::load_features(path, "");
    too_large();
    testing::internal::CaptureStderr();
    port::set_feature("one_hit", 0);
    // A file that was read at the opening and fails at a change gets the message without the
    // --settings prefix and without the tail about changes.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kept + "\n");
}
