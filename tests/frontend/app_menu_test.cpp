// The --menu test of vtrl_app run as a process: the first page's picture against its
// reference, the actions the keys choose, and a menu change kept in the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/png_reader.h"
#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

apptest::ProcessResult RunMenu(const std::string& menu, const std::string& frames, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"--headless", "--rom", kSet, "--frames", frames, "--menu", menu, "--stats"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return apptest::Run(VTRL_APP, arguments);
}

test_png::Png ReadPicture(const std::string& path) {
    test_png::Png png;
    std::string error;
    EXPECT_TRUE(test_png::ReadPng(path, png, error)) << path << ": " << error;
    return png;
}

TEST(AppMenu, FirstPageMatchesItsReference) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/m.png";
    ASSERT_EQ(RunMenu("120::" + path, "121").exit_code, 0);
    const test_png::Png reference = ReadPicture(VTRL_TEST_DATA "/menu/first_page.png");
    const test_png::Png made = ReadPicture(path);
    ASSERT_EQ(made.width, 896u);
    ASSERT_EQ(made.height, 672u);
    EXPECT_TRUE(made.pixels == reference.pixels);

    // Over another frame's picture the panel, which takes the whole height, is the same.
    ASSERT_EQ(RunMenu("10::" + path, "30").exit_code, 0);
    const test_png::Png early = ReadPicture(path);
    ASSERT_EQ(early.pixels.size(), reference.pixels.size());
    for (size_t y = 0; y < 672; ++y)
        for (size_t x = 45; x < 851; ++x)
            ASSERT_EQ(early.pixels[y * 896 + x], reference.pixels[y * 896 + x]) << x << "," << y;
}

TEST(AppMenu, KeysChooseWhatTheRunDoes) {
    testfiles::TempFolder folder;
    const struct {
        std::string keys;
        std::string frames_run;
        bool picture;  // written only while the menu is still open
    } cases[] = {
        {"uua", "11 frames in ", false},    // Quit game: the run ends after frame 10
        {"ddda", "100 frames in ", true},   // into the Game page
        {"uuua", "100 frames in ", false},  // Reset closes the menu
        {"da", "100 frames in ", true},     // Load state from an empty slot: the message shows
        {"a", "100 frames in ", false},     // Save state into slot 1 closes the menu
    };
    for (const auto& c : cases) {
        const std::string path = folder.Path() + "/" + c.keys + ".png";
        const apptest::ProcessResult result =
            RunMenu("10:" + c.keys + ":" + path, "100", {"--eeprom", folder.Path() + "/eeprom.bin"});
        EXPECT_EQ(result.exit_code, 0) << c.keys;
        EXPECT_EQ(result.err.substr(0, c.frames_run.size()), c.frames_run) << result.err;
        EXPECT_EQ(std::filesystem::exists(path), c.picture) << c.keys;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/state1.bin"));
}

TEST(AppMenu, ChoiceMadeInTheMenuIsKeptInTheSettingsFile) {
    testfiles::TempFolder folder;
    const std::string settings = folder.Path() + "/settings.ini";
    apptest::WriteFile(settings, "; the player's choices\n[features]\npreset=custom\n");
    // Display page, two rows down to Window size, one choice on.
    ASSERT_EQ(RunMenu("5:ddddddaddr", "10", {"--settings", settings}).exit_code, 0);
    EXPECT_EQ(apptest::ReadFile(settings), "; the player's choices\n[features]\npreset=custom\nwindow_size=1\n");
}

}  // namespace
