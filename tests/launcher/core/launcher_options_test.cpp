/*
 * Tests read_launcher_options against argument lists. Each list is checked for the window size,
 * screenshot prefix, press script and play flag it yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/launcher_options.h"

namespace {

// width and height default to 980x660 when no acceptable --size is given.
struct OptionCase {
    std::vector<const char*> words;  // after the program name
    int width, height;
    std::string prefix, script;
    bool press, play;
};

TEST(LauncherOptions, ReadsTheWordsAsGiven) {
    // 1280x720, 320x240 and 800x600 are taken. 300x700, 640x200, "big", "800" and a missing value
    // keep the default. --press takes the next word as its script whatever it is: "", "--play" or
    // "--size". At the end of the list, --press is ignored, as is a --screenshot with no value.
    // Options match exactly and in lower case only.
    const OptionCase cases[] = {
        {{}, 980, 660, "", "", false, false},
        {{"--size", "1280x720"}, 1280, 720, "", "", false, false},
        {{"--size", "320x240"}, 320, 240, "", "", false, false},
        {{"--size", "300x700"}, 980, 660, "", "", false, false},
        {{"--size", "640x200"}, 980, 660, "", "", false, false},
        {{"--size", "big"}, 980, 660, "", "", false, false},
        {{"--size", "800"}, 980, 660, "", "", false, false},
        {{"--size"}, 980, 660, "", "", false, false},
        {{"--screenshot"}, 980, 660, "", "", false, false},
        {{"--screenshot", "/tmp/shot", "--play"}, 980, 660, "/tmp/shot", "", false, true},
        {{"--play", "--size", "800x600"}, 800, 600, "", "", false, true},
        {{"--press", ""}, 980, 660, "", "", true, false},
        {{"--press", "2e"}, 980, 660, "", "2e", true, false},
        {{"--press", "--play"}, 980, 660, "", "--play", true, false},
        {{"--play", "--press"}, 980, 660, "", "", false, true},
        {{"--press", "--size", "800x600"}, 980, 660, "", "--size", true, false},
        {{"--unknown", "-play", "--PLAY"}, 980, 660, "", "", false, false},
    };
    for (const OptionCase& c : cases) {
        // The program name is put first so the reader gets an argv shaped like a real one.
        std::vector<const char*> argv{"vtrl-launcher"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const LauncherOptions options = read_launcher_options(int(argv.size()), argv.data());
        std::string text;
        for (const char* word : c.words) text += std::string(word) + " ";
        SCOPED_TRACE(text);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.screenshot_prefix, c.prefix);
        EXPECT_EQ(options.press_script, c.script);
        EXPECT_EQ(options.press, c.press);
        EXPECT_EQ(options.play, c.play);
    }
}

}  // namespace
