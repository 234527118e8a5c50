// vtrl-launcher run as a program on the offscreen video driver: screenshots of its pages,
// the window size, scripted input and a failing start, each under a time limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/png_reader.h"
#include "launcher/support/run_process.h"
#include "launcher/support/same_picture.h"
#include "launcher/support/sandbox.h"

using namespace launchertest;

namespace {

namespace fs = std::filesystem;

// Runs the launcher at VTRL_LAUNCHER_PATH with the sandbox's data and home; output files go in the
// sandbox root through In.
class LauncherWindow : public testing::Test {
  protected:
    // Runs the launcher without a display; `video` is the video driver. The window's
    // surface stays in memory, so no GL driver is loaded for it.
    ProcessResult Launch(const std::vector<std::string>& arguments,
                         const std::string& video = "offscreen") {
        // The software renderer with framebuffer acceleration off keeps each frame in memory.
        return launchertest::run_process(
            VTRL_LAUNCHER_PATH, arguments,
            {"VTRL_HOME=" + sandbox_.data(), "HOME=" + sandbox_.home(), "SDL_VIDEO_DRIVER=" + video,
             "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"});
    }

    std::string In(const std::string& name) const { return sandbox_.root() + "/" + name; }

    launchertest::Sandbox sandbox_;
};

// A failed read records a test failure and still returns `png`, so the following size checks also
// fail instead of stopping the test.
test_png::Png Read(const std::string& path) {
    test_png::Png png;
    std::string error;
    EXPECT_TRUE(test_png::ReadPng(path, png, error)) << path << ": " << error;
    return png;
}

// Without --press, --screenshot takes one picture per page, named by the prefix plus its page
// number 0 to 2; there is no shot3.png and no bare shot.png.
TEST_F(LauncherWindow, ScreenshotsOfEveryPageAtTheDefaultSize) {
    const ProcessResult run = Launch({"--screenshot", In("shot")});
    ASSERT_EQ(run.status, 0) << run.error_output;
    for (int page = 0; page < 3; ++page) {
        const std::string file = In("shot" + std::to_string(page) + ".png");
        EXPECT_TRUE(SamePicture(file, LauncherReference("page" + std::to_string(page) + ".png")));
    }
    EXPECT_FALSE(fs::exists(In("shot3.png")));
    EXPECT_FALSE(fs::exists(In("shot.png")));
}

TEST_F(LauncherWindow, SizeIsTakenWhenValidAndHeldToTheMinimumWindow) {
    // 1200x760 is taken as given. 300x700, a lone 1200 and 100000x100000 give the default 980x660,
    // while 320x240 is raised to 800x540.
    const struct {
        const char* size;
        uint32_t width, height;
    } cases[] = {
        {"1200x760", 1200, 760}, {"300x700", 980, 660}, {"1200", 980, 660}, {"320x240", 800, 540},
        {"100000x100000", 980, 660}};  // beyond any display
    for (const auto& c : cases) {
        // An empty script takes one picture.
        const ProcessResult run =
            Launch({"--size", c.size, "--press", "", "--screenshot", In("size")});
        ASSERT_EQ(run.status, 0) << c.size << "\n" << run.error_output;
        const test_png::Png png = Read(In("size.png"));
        EXPECT_EQ(png.width, c.width) << c.size;
        EXPECT_EQ(png.height, c.height) << c.size;
        // Removed so that the next case cannot pass on this case's file.
        fs::remove(In("size.png"));
    }
}

TEST_F(LauncherWindow, ScriptChoosesThePageOfTheOnePicture) {
    // With --press there is a single picture at the prefix plus .png. The script "2" leaves it on
    // page 2, so no numbered files appear.
    const ProcessResult run = Launch({"--press", "2", "--screenshot", In("p")});
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(SamePicture(In("p.png"), LauncherReference("page2.png")));
    for (const char* other : {"p0.png", "p1.png", "p2.png"}) EXPECT_FALSE(fs::exists(In(other)));
}

TEST_F(LauncherWindow, GamepadScriptAttachesTheTestGamepad) {
    // Gamepad letters in the script attach the test gamepad; stderr must not mention "Joystick".
    const ProcessResult run = Launch({"--press", "UA]", "--screenshot", In("g")});
    ASSERT_EQ(run.status, 0) << run.error_output;
    EXPECT_TRUE(fs::exists(In("g.png")));
    EXPECT_EQ(run.error_output.find("Joystick"), std::string::npos) << run.error_output;
}

TEST_F(LauncherWindow, VideoThatCannotStartEndsWithOne) {
    // An unknown video driver makes SDL_Init fail: the launcher ends with 1, prints the SDL_Init
    // message and writes no screenshot.
    const ProcessResult run = Launch({"--screenshot", In("none")}, "no-such-driver");
    EXPECT_EQ(run.status, 1) << run.error_output;
    EXPECT_NE(run.error_output.find("SDL_Init: "), std::string::npos) << run.error_output;
    EXPECT_FALSE(fs::exists(In("none0.png")));
}

}  // namespace
