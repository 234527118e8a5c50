// vtrl_app run as a process with numbers far outside what any option or settings value can
// mean, and with saves that cannot be written: a word about the option and exit code 2 for
// the numbers it cannot use, otherwise a run that ends normally with its end-of-run work done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/app_process.h"

namespace {

const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";

struct Case {
    std::vector<std::string> arguments;  // besides the set, --frames 3 and --record
    bool window;                         // in a window on SDL's dummy video driver
    int exit_code;
    std::string said;  // a line of standard error begins so; empty: nothing is said
};

// Runs one case in `dir`; the movie is the end-of-run work, done unless the numbers were refused.
void RunCase(const Case& c, const std::string& dir) {
    std::string text;
    for (const std::string& word : c.arguments) text += word + " ";
    SCOPED_TRACE(text);
    apptest::Launch launch;
    launch.folder = dir;
    launch.arguments = {"--rom", kSet, "--frames", "3", "--record", "m.txt"};
    if (c.window) {
        launch.set_env = {"SDL_VIDEO_DRIVER=dummy", "SDL_AUDIO_DRIVER=dummy"};
        launch.arguments.push_back("--unthrottled");
    } else {
        launch.arguments.push_back("--headless");
    }
    launch.arguments.insert(launch.arguments.end(), c.arguments.begin(), c.arguments.end());
    std::filesystem::remove(dir + "/m.txt");
    const apptest::ProcessResult result = apptest::Run(VTRL_APP, launch);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    if (c.said.empty())
        EXPECT_EQ(result.err, "");
    else
        EXPECT_TRUE(result.err.starts_with(c.said) || result.err.find("\n" + c.said) != std::string::npos)
            << result.err;
    EXPECT_EQ(std::filesystem::exists(dir + "/m.txt"), c.exit_code != 2);
}

TEST(AppBounds, NumbersTheProgramCannotUseAreRefusedByName) {
    testfiles::TempFolder folder;
    const Case cases[] = {
        {{"--scale", "9588"}, true, 2, "Vantorel: --scale 9588: 42 at most (no display holds a larger window)"},
        {{"--scale", "100000000"}, true, 2, "Vantorel: --scale 100000000: 42 at most"},
        {{"--scale", "4294967297"}, true, 2, "Vantorel: --scale 2147483647: 42 at most"},
        {{"--scale", "43"}, false, 2, "Vantorel: --scale 43: 42 at most"},
        {{"--cpu-speed", "2147483647"}, false, 2, "Vantorel: --cpu-speed 2147483647: 1024 at most"},
        {{"--cpu-speed", "1025"}, false, 2, "Vantorel: --cpu-speed 1025: 1024 at most"},
        // The dummy display is 1024 x 768: room for 3 times 224 lines.
        {{"--scale", "42"}, true, 0, "--scale 42: the display has room for 3 times 224 lines"},
        {{"--scale", "4"}, true, 0, "--scale 4: the display has room for 3 times 224 lines"},
        {{"--scale", "-2147483648"}, true, 0, ""},
        {{"--present-size", "2147483647x2147483647", "--present-test", "p.png"}, false, 1, "--present-test: "},
    };
    for (const Case& c : cases) RunCase(c, folder.Path());
}

TEST(AppBounds, OtherNumbersRunWhateverTheirSize) {
    testfiles::TempFolder folder;
    const std::string big = "18446744073709551615", bigger = "99999999999999999999999";
    apptest::WriteFile(folder.Path() + "/huge.ini",
                       "[features]\npreset=custom\nrun_ahead=99999999999\nwindow_size=-99999999999\n"
                       "display_shape=4294967297\ndisplay_scaling=" + bigger + "\n");
    apptest::WriteFile(folder.Path() + "/huge.txt",
                       big + " ffffffffffffffff ffff\n" + bigger + " 1 1\n0 " + big + " 7\n");
    const Case cases[] = {
        {{"--cpu-speed", "-2147483648"}, false, 0, ""},
        {{"--cpu-speed", "1024"}, false, 0, ""},
        {{"--frames", big, "--keys", "2:p"}, false, 0, ""},
        {{"--shot-every", big + ":s"}, false, 0, ""},
        {{"--sound-test", big + ":" + bigger}, false, 0, ""},
        {{"--auto", big + ":0:2147483647"}, false, 0, ""},
        {{"--test-switch", big + ":0"}, false, 0, ""},
        {{"--poke", "FFFFFFFFFFFFFFFFFFFF=FFFFFFFFFF,1=2"}, false, 0, ""},
        {{"--trace", "FFFFFFFFFFFFFFFF-0:t.bin"}, false, 0, ""},
        {{"--dump-ram", big + ":d", "--state-save", bigger + ":s", "--state-load", "-1:s"}, false, 0, ""},
        {{"--watch", "FFFFFFFFFFFF-FFFFFFFFFFFF"}, false, 0, ""},
        {{"--keys", "0:k2147483648,0:k-99999999999,0:frun_ahead=99999999999,1:fwindow_size=-99999999999"}, false, 0,
         ""},
        {{"--features", "run_ahead=99999999999,display_shape=-99999999999,window_size=2147483647"}, true, 0, ""},
        // The Display page's Window size stepped on from the largest int.
        {{"--features", "window_size=2147483647", "--menu", "1:ddddddaddr"}, false, 0, ""},
        {{"--settings", "huge.ini"}, true, 0, ""},
        {{"--movie", "huge.txt"}, false, 0, "--movie: 2 lines of huge.txt skipped"},
    };
    for (const Case& c : cases) RunCase(c, folder.Path());
}

// Each save that fails says so once, with its file, and the run goes on to its end.
TEST(AppBounds, SavesThatFailSaySoOnceAndTheGameGoesOn) {
    testfiles::TempFolder folder;
    const std::string dir = folder.Path();
    std::filesystem::create_directories(dir + "/folder.ini");
    std::filesystem::create_directories(dir + "/eeprom.bin");
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        // The Display page's Window size, one choice on: the settings path is a folder.
        {{"--settings", "folder.ini", "--menu", "5:ddddddaddr"}, "cannot write folder.ini: Is a directory\n"},
        {{"--eeprom", "none/eeprom.bin", "--menu", "5:a"}, "state 1: cannot write none/state1.bin\n"},
        {{"--eeprom", "eeprom.bin", "--frames", "20"},
         "--eeprom: eeprom.bin is not a regular file; the file is kept as it is and the EEPROM is not saved\n"},
        {{"--record", "none/m.txt"}, "cannot write none/m.txt: no folder none\n"},
        {{"--audio-dump", "none/a.wav"}, "cannot write none/a.wav: no folder none\n"},
    };
    for (const auto& c : cases) {
        apptest::Launch launch;
        launch.folder = dir;
        launch.arguments = {"--headless", "--rom", kSet, "--frames", "10", "--stats"};
        launch.arguments.insert(launch.arguments.end(), c.arguments.begin(), c.arguments.end());
        const apptest::ProcessResult result = apptest::Run(VTRL_APP, launch);
        EXPECT_EQ(result.exit_code, 0) << c.said;
        const std::string frames = c.arguments.back() == "20" ? "20" : "10";
        EXPECT_NE(result.err.find(frames + " frames in "), std::string::npos) << result.err;
        size_t count = 0;
        for (size_t at = result.err.find(c.said); at != std::string::npos; at = result.err.find(c.said, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << result.err;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2)
        << "nothing but the two folders";
}

}  // namespace
