// vtrl-launcher run as a program on the offscreen video driver: screenshots of its pages,
// the window size, scripted input and a failing start, each under a time limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/png_reader.h"
#include "support/same_picture.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string output;  // standard output and standard error
};

class LauncherWindow : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "vtrl-launcher-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the launcher without a display; `video` is the video driver. The window's
    // surface stays in memory, so no GL driver is loaded for it.
    Result Launch(const std::string& arguments, const std::string& video = "offscreen") {
        const fs::path log = dir_ / "output.txt";
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY VTRL_HOME='" + (dir_ / "home").string() +
            "' SDL_VIDEO_DRIVER=" + video +
            " SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 timeout 60 '" +
            VTRL_LAUNCHER_PATH + "' " + arguments + " >'" + log.string() + "' 2>&1";
        Result result;
        const int status = std::system(command.c_str());
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        result.output = text.str();
        return result;
    }

    std::string In(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

test_png::Png Read(const std::string& path) {
    test_png::Png png;
    std::string error;
    EXPECT_TRUE(test_png::ReadPng(path, png, error)) << path << ": " << error;
    return png;
}

TEST_F(LauncherWindow, ScreenshotsOfEveryPageAtTheDefaultSize) {
    const Result run = Launch("--screenshot '" + In("shot") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (int page = 0; page < 3; ++page) {
        const std::string file = In("shot" + std::to_string(page) + ".png");
        EXPECT_TRUE(SamePicture(file, LauncherReference("page" + std::to_string(page) + ".png")));
    }
    EXPECT_FALSE(fs::exists(In("shot3.png")));
    EXPECT_FALSE(fs::exists(In("shot.png")));
}

TEST_F(LauncherWindow, SizeIsTakenWhenValidAndHeldToTheMinimumWindow) {
    const struct {
        const char* size;
        uint32_t width, height;
    } cases[] = {
        {"1200x760", 1200, 760}, {"300x700", 980, 660}, {"1200", 980, 660}, {"320x240", 800, 540}};
    for (const auto& c : cases) {
        // An empty script takes one picture.
        const Result run = Launch(std::string("--size ") + c.size + " --press '' --screenshot '" +
                                  In("size") + "'");
        ASSERT_EQ(run.status, 0) << c.size << "\n" << run.output;
        const test_png::Png png = Read(In("size.png"));
        EXPECT_EQ(png.width, c.width) << c.size;
        EXPECT_EQ(png.height, c.height) << c.size;
        fs::remove(In("size.png"));
    }
}

TEST_F(LauncherWindow, ScriptChoosesThePageOfTheOnePicture) {
    const Result run = Launch("--press 2 --screenshot '" + In("p") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(SamePicture(In("p.png"), LauncherReference("page2.png")));
    for (const char* other : {"p0.png", "p1.png", "p2.png"}) EXPECT_FALSE(fs::exists(In(other)));
}

TEST_F(LauncherWindow, GamepadScriptAttachesTheTestGamepad) {
    const Result run = Launch("--press 'UA]' --screenshot '" + In("g") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(In("g.png")));
    EXPECT_EQ(run.output.find("Joystick"), std::string::npos) << run.output;
}

TEST_F(LauncherWindow, VideoThatCannotStartEndsWithOne) {
    const Result run = Launch("--screenshot '" + In("none") + "'", "no-such-driver");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("SDL_Init: "), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(In("none0.png")));
}

}  // namespace
