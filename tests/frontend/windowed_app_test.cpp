// vtrl_app's windowed run as a process: on SDL's dummy drivers, and in a real window on an
// X server of its own, driven by xdotool and photographed with ImageMagick.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/png_reader.h"
#include "common/temp_folder.h"
#include "support/app_process.h"
#include "support/xvfb_display.h"
#include "support/xvfb_test.h"

namespace {

using apptest::ProcessResult;
using apptest::Shell;

const std::string kApp = VTRL_APP;
const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";
const std::vector<std::string> kDummyDrivers = {"SDL_VIDEO_DRIVER=dummy", "SDL_AUDIO_DRIVER=dummy"};

// Work RAM bytes 0x00-0x23 of every frame, as --trace writes them.
constexpr size_t kTraceBytes = 0x24;
constexpr char kTraceRange[] = "0-23:";
constexpr size_t kInput0 = 0x18, kPlayerX = 0x20, kPlayerY = 0x22;
constexpr uint32_t kStatusBarTop = 211, kStatusBarBottom = 222;

std::vector<std::string> Windowed(std::vector<std::string> more) {
    std::vector<std::string> arguments = {"--rom", kSet, "--renderer", "sdl"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(WindowedDummy, PacedRunReportsItsRenderer) {
    apptest::Launch launch;
    launch.set_env = kDummyDrivers;
    launch.arguments = {"--rom", kSet, "--frames", "120", "--stats"};
    const ProcessResult paced = apptest::Run(kApp, launch);
    EXPECT_EQ(paced.exit_code, 0) << paced.err;
    EXPECT_TRUE(std::regex_match(paced.err, std::regex("picture: [a-z0-9_]+\n120 frames in [0-9.]+ s: .*\n"
                                                          "(sound driver: .*\n.* ran in the interpreter .*\n)?")))
        << paced.err;

    // The audio log: the device, then the queue every 60 frames.
    launch.set_env.push_back("KORVEX_AUDIO_LOG=1");
    launch.arguments = {"--rom", kSet, "--frames", "121", "--unthrottled"};
    const ProcessResult logged = apptest::Run(kApp, launch);
    EXPECT_EQ(logged.exit_code, 0) << logged.err;
    EXPECT_TRUE(std::regex_match(logged.err,
                                 std::regex("audio: device [0-9]+ Hz, [0-9]+ channels, [0-9]+ frames a buffer \\(dummy\\)\n"
                                            "audio: frame 60, [0-9]+ ms waiting \\(least [0-9]+\\), ratio [0-9.]+, "
                                            "thrown away [0-9]+ times\n"
                                            "audio: frame 120, .*\n")))
        << logged.err;
}

TEST(WindowedDummy, NoVideoDriverEndsWithCodeOne) {
    apptest::Launch launch;
    launch.set_env = {"SDL_VIDEO_DRIVER=nowhere", "SDL_AUDIO_DRIVER=dummy"};
    launch.arguments = {"--rom", kSet, "--frames", "10"};
    const ProcessResult result = apptest::Run(kApp, launch);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err.rfind("SDL_Init: ", 0), 0u) << result.err;
}

// One vtrl_app in a window on the test's own X server, followed through its --trace file.
class WindowRun {
public:
    WindowRun(const std::string& folder, std::vector<std::string> more, std::vector<std::string> env = {})
        : trace_(folder + "/trace.bin") {
        std::filesystem::remove(trace_);  // frames of an earlier run in the folder are not this one's
        apptest::Launch launch;
        launch.set_env = env;
        launch.set_env.push_back("SDL_AUDIO_DRIVER=dummy");
        launch.unset_env = {"SDL_VIDEO_DRIVER"};
        if (env.empty()) launch.unset_env.push_back("KORVEX_HIDDEN_WINDOW");
        more.push_back("--trace");
        more.push_back(kTraceRange + trace_);
        launch.arguments = Windowed(more);
        process_ = apptest::Start(kApp, launch);
        // The renderer may make the window again: look for it once frames are running.
        WaitForFrames(1);
        for (int i = 0; i < 200 && window_.empty(); ++i) {
            const std::string found = Shell("xdotool search --name '^Vantorel Ornast$'");
            window_ = found.substr(0, found.find('\n'));
            if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~WindowRun() { End(); }

    const std::string& Window() const { return window_; }

    size_t Frames() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(trace_, error);
        return error ? 0 : size_t(size) / kTraceBytes;
    }
    // A word of work RAM after the given frame (from 1).
    uint16_t Word(size_t frame, size_t offset) const {
        const std::string trace = apptest::ReadFile(trace_);
        const size_t at = (frame - 1) * kTraceBytes + offset;
        if (frame == 0 || at + 1 >= trace.size()) return 0;
        return uint16_t((uint8_t(trace[at]) << 8) | uint8_t(trace[at + 1]));
    }
    size_t WaitForFrames(size_t count) const {
        for (int i = 0; i < 400 && Frames() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return Frames();
    }
    // The frame count once it has stood still for a while, at least `least` frames.
    size_t WaitUntilStill(size_t least = 0) const {
        size_t last = WaitForFrames(least);
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            if (Frames() == last) return last;
            last = Frames();
        }
        return last;
    }
    void Keys(const std::string& keys) const { Shell("xdotool key --window " + window_ + " " + keys); }
    void KeyDown(const std::string& key) const { Shell("xdotool keydown --window " + window_ + " " + key); }
    void KeyUp(const std::string& key) const { Shell("xdotool keyup --window " + window_ + " " + key); }
    // Held for a few passes: the menu reads its keys from the keyboard's state.
    void Press(const std::string& key) const {
        KeyDown(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        KeyUp(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    std::string Geometry() const { return Shell("xdotool getwindowgeometry " + window_); }
    // The window's pixels, 8-bit red, green and blue.
    std::string Screenshot(const std::string& path) const {
        Shell("import -window " + window_ + " -depth 8 rgb:" + path);
        return apptest::ReadFile(path);
    }

    // A SIGTERM sent to vtrl_app itself, which ends the run after its frame; the run's result.
    ProcessResult End() {
        if (process_.pid == 0) return {};
        const int app = apptest::ProgramPid(process_);
        kill(app > 0 ? app : process_.pid, SIGTERM);
        return apptest::Finish(process_);
    }

private:
    std::string trace_;
    apptest::RunningProcess process_;
    std::string window_;
};

class Window : public apptest::XvfbTest {};

TEST_F(Window, OpensAtTheSizeTheSettingsGive) {
    const struct {
        std::vector<std::string> arguments;
        std::string geometry;
    } cases[] = {
        {{}, "896x672"},
        {{"--scale", "2"}, "597x448"},
        {{"--features", "window_size=1"}, "597x448"},
        {{"--features", "display_shape=1"}, "1152x672"},
    };
    for (const auto& c : cases) {
        WindowRun run(folder_.Path(), c.arguments);
        ASSERT_FALSE(run.Window().empty()) << testing::PrintToString(c.arguments);
        const std::string geometry = run.Geometry();
        EXPECT_NE(geometry.find("Geometry: " + c.geometry), std::string::npos) << geometry;
        const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    }
}

TEST_F(Window, HiddenWhenAsked) {
    WindowRun run(folder_.Path(), {}, {"KORVEX_HIDDEN_WINDOW="});
    ASSERT_FALSE(run.Window().empty());
    EXPECT_GT(run.WaitForFrames(10), 0u);
    EXPECT_EQ(Shell("xdotool search --onlyvisible --name '^Vantorel Ornast$'"), "");
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
}

constexpr int kWindowWidth = 896, kWindowHeight = 672;

// A part of the board's picture: columns x0 to x1 and lines y0 to y1, the ends left out.
struct BoardBox {
    uint32_t x0, x1, y0, y1;
};

// The test program's input display: the panel's line of the three input words, with its label.
constexpr BoardBox kInputsRow{8, 248, 192, 200};

// Board pixels of `box` whose colour differs from the window's (896 x 672, 8-bit red, green
// and blue) at the middle of where the window shows them.
int DifferingPixels(const std::string& window, const test_png::Png& board, BoardBox box) {
    int differing = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y) {
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const size_t sx = size_t((x + 0.5) * kWindowWidth / board.width), sy = y * 3 + 1;
            const uint8_t* got = reinterpret_cast<const uint8_t*>(window.data()) + (sy * kWindowWidth + sx) * 3;
            const uint32_t want = board.pixels[y * board.width + x];
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(got[c]) - int((want >> (8 * c)) & 0xFF)) > 2) {
                    ++differing;
                    break;
                }
        }
    }
    return differing;
}

// The headless picture after `frames` frames, with `movie` as the input when given.
test_png::Png HeadlessPicture(const std::string& folder, size_t frames, const std::string& movie = "") {
    const std::string prefix = folder + "/headless_";
    std::vector<std::string> arguments{"--headless", "--rom", kSet, "--frames", std::to_string(frames),
                                       "--shot-every", std::to_string(frames) + ":" + prefix};
    if (!movie.empty()) {
        arguments.push_back("--movie");
        arguments.push_back(movie);
    }
    const ProcessResult headless = apptest::Run(kApp, arguments);
    EXPECT_EQ(headless.exit_code, 0) << headless.err;
    char name[32];
    std::snprintf(name, sizeof(name), "%06zu.png", frames);
    test_png::Png board;
    std::string error;
    EXPECT_TRUE(test_png::ReadPng(prefix + name, board, error)) << error;
    return board;
}

// The window's picture at a stopped frame against the headless picture of that frame: each
// board pixel's colour at its place in the 896 x 672 window (but for the rows of the bar
// that says the game is stopped).
TEST_F(Window, PictureMatchesTheHeadlessPicture) {
    WindowRun run(folder_.Path(), {});
    ASSERT_FALSE(run.Window().empty());
    run.WaitForFrames(60);
    run.Keys("p");
    const size_t frame = run.WaitUntilStill();
    const std::string window = run.Screenshot(folder_.Path() + "/window.rgb");
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;

    const test_png::Png board = HeadlessPicture(folder_.Path(), frame);
    ASSERT_FALSE(board.pixels.empty());

    ASSERT_EQ(window.size(), size_t(kWindowWidth * kWindowHeight * 3));
    const int differing = DifferingPixels(window, board, {0, board.width, 0, kStatusBarTop}) +
                          DifferingPixels(window, board, {0, board.width, kStatusBarBottom + 1, board.height});
    EXPECT_EQ(differing, 0) << "at frame " << frame;
}

// With no Vulkan driver to be had the picture goes through SDL's renderer, and the run says so.
TEST_F(Window, RendererTakesOverWithoutVulkan) {
    WindowRun run(folder_.Path(), {"--renderer", "gpu", "--stats"},
                  {"VK_ICD_FILENAMES=/nowhere/none.json", "VK_DRIVER_FILES=/nowhere/none.json"});
    ASSERT_FALSE(run.Window().empty());
    run.WaitForFrames(5);
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    std::smatch said;
    ASSERT_TRUE(std::regex_search(ended.err, said,
                                  std::regex("no GPU device \\(.+\\): the picture goes through SDL's renderer\n"
                                             "picture: ([a-z0-9_]+)\n")))
        << ended.err;
    EXPECT_NE(said[1], "vulkan");
}

TEST_F(Window, KeysStopAndStepTheGame) {
    WindowRun run(folder_.Path(), {});
    ASSERT_FALSE(run.Window().empty());
    run.WaitForFrames(30);
    run.Keys("p");
    const size_t stopped = run.WaitUntilStill();
    run.Keys("o");
    EXPECT_EQ(run.WaitUntilStill(stopped + 1), stopped + 1);
    run.Keys("o o");
    EXPECT_EQ(run.WaitUntilStill(stopped + 3), stopped + 3);
    run.Keys("p");
    EXPECT_GT(run.WaitForFrames(stopped + 20), stopped + 10);
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
}

// The hash log's hashes (second column) from line `from` (counted from 0).
std::vector<std::string> Hashes(const std::string& log, size_t from) {
    std::vector<std::string> hashes;
    size_t at = 0;
    for (size_t line = 0; at < log.size(); ++line) {
        const size_t end = log.find('\n', at);
        if (line >= from) hashes.push_back(log.substr(log.find(' ', at) + 1, end - log.find(' ', at) - 1));
        at = end == std::string::npos ? log.size() : end + 1;
    }
    return hashes;
}

// F5 saves the current slot beside the EEPROM file; F9 brings it back, and the frames after
// it are the frames that came after the save.
TEST_F(Window, SlotSavedAndLoadedByKeys) {
    const std::string eeprom = folder_.Path() + "/eeprom.bin", log = folder_.Path() + "/hash.log";
    WindowRun run(folder_.Path(), {"--eeprom", eeprom, "--hash-log", log});
    ASSERT_FALSE(run.Window().empty());
    run.WaitForFrames(40);
    run.Keys("p");
    const size_t saved = run.WaitUntilStill();
    run.Keys("F5");
    run.Keys("o o o");
    EXPECT_EQ(run.WaitUntilStill(saved + 3), saved + 3);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() + "/state1.bin"));
    run.Keys("F9");
    run.Keys("o o o");
    EXPECT_EQ(run.WaitUntilStill(saved + 6), saved + 6);
    const ProcessResult result = run.End();
    EXPECT_EQ(result.exit_code, 0) << result.err;

    const std::vector<std::string> hashes = Hashes(apptest::ReadFile(log), saved);
    ASSERT_EQ(hashes.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(hashes.begin() + 3, hashes.end()),
              std::vector<std::string>(hashes.begin(), hashes.begin() + 3));
    EXPECT_NE(hashes[0], hashes[1]);
}

// Share of the pixels in the menu panel's colour.
double PanelShare(const std::string& rgb) {
    size_t panel = 0;
    for (size_t at = 0; at + 2 < rgb.size(); at += 3)
        panel += uint8_t(rgb[at]) == 20 && uint8_t(rgb[at + 1]) == 22 && uint8_t(rgb[at + 2]) == 30;
    return rgb.empty() ? 0 : double(panel) * 3 / double(rgb.size());
}

// Escape opens the menu over the frozen game; Display, Picture shape, one to the right: the
// choice goes into the settings file and the window takes the new shape.
TEST_F(Window, MenuOpensOverTheGameAndChangesASetting) {
    const std::string settings = folder_.Path() + "/settings.ini";
    apptest::WriteFile(settings, "");
    WindowRun run(folder_.Path(), {"--settings", settings});
    ASSERT_FALSE(run.Window().empty());
    run.WaitForFrames(20);
    EXPECT_LT(PanelShare(run.Screenshot(folder_.Path() + "/game.rgb")), 0.05);
    run.Press("Escape");
    const size_t frozen = run.WaitUntilStill();
    EXPECT_GT(PanelShare(run.Screenshot(folder_.Path() + "/menu.rgb")), 0.4);
    for (int i = 0; i < 6; ++i) run.Press("Down");  // past the states, Game, Cheats, Training
    run.Press("Return");                            // the Display page
    run.Press("Down");
    run.Press("Right");
    run.Press("Escape");
    EXPECT_GT(run.WaitForFrames(frozen + 10), frozen);
    EXPECT_NE(run.Geometry().find("Geometry: 1152x672"), std::string::npos) << run.Geometry();
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_NE(apptest::ReadFile(settings).find("display_shape=1"), std::string::npos) << apptest::ReadFile(settings);
}

// The GPU path in a window: --stats names the device's driver, and the window shows, pixel
// for pixel, what --present-test draws of the same stopped frame; the menu's larger canvas
// in between leaves it so.
TEST_F(Window, GpuPictureMatchesThePresentTest) {
    const std::vector<std::string> stop_at_60 = {"--keys", "60:p"};
    const std::string shown = folder_.Path() + "/shown.png";
    std::vector<std::string> arguments = {"--headless", "--rom", kSet, "--present-test", shown};
    arguments.insert(arguments.end(), stop_at_60.begin(), stop_at_60.end());
    const ProcessResult headless = apptest::Run(kApp, arguments);
    ASSERT_EQ(headless.exit_code, 0) << headless.err;
    test_png::Png drawn;
    std::string error;
    ASSERT_TRUE(test_png::ReadPng(shown, drawn, error)) << error;
    const auto differing = [&](const std::string& window) {
        EXPECT_EQ(window.size(), size_t(drawn.width) * drawn.height * 3);
        int count = 0;
        for (size_t i = 0; i < drawn.pixels.size() && i * 3 + 2 < window.size(); ++i)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(uint8_t(window[i * 3 + c])) - int((drawn.pixels[i] >> (8 * c)) & 0xFF)) > 2) {
                    ++count;
                    break;
                }
        return count;
    };

    arguments = {"--renderer", "gpu", "--stats"};
    arguments.insert(arguments.end(), stop_at_60.begin(), stop_at_60.end());
    WindowRun run(folder_.Path(), arguments);
    ASSERT_FALSE(run.Window().empty());
    EXPECT_EQ(run.WaitUntilStill(60), 60u);
    EXPECT_EQ(differing(run.Screenshot(folder_.Path() + "/window.rgb")), 0);
    // A loaded machine may take its time to draw the next picture: each is waited for.
    const auto settles = [&](const std::string& name, const auto& shown) {
        for (int i = 0; i < 100; ++i) {
            if (shown(run.Screenshot(folder_.Path() + "/" + name))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    run.Press("Escape");
    EXPECT_TRUE(settles("menu.rgb", [](const std::string& rgb) { return PanelShare(rgb) > 0.4; }));
    run.Press("Escape");
    EXPECT_TRUE(settles("window.rgb", [&](const std::string& rgb) { return differing(rgb) == 0; }));
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_NE(ended.err.find("picture: vulkan\n"), std::string::npos) << ended.err;
}

// Player 1's right is the L key: L moves the test program's marker, the arrow key no more.
TEST_F(Window, KeyboardBindingFromTheSettingsFile) {
    const std::string settings = folder_.Path() + "/settings.ini";
    apptest::WriteFile(settings, "[keyboard1]\nright = L\n");
    WindowRun run(folder_.Path(), {"--settings", settings});
    ASSERT_FALSE(run.Window().empty());
    const size_t start = run.WaitForFrames(20);
    const uint16_t x0 = run.Word(start, kPlayerX);
    run.KeyDown("Right");
    const size_t arrow = run.WaitForFrames(run.Frames() + 20);
    run.KeyUp("Right");
    EXPECT_EQ(run.Word(arrow, kPlayerX), x0);
    EXPECT_EQ(run.Word(arrow, kInput0), 0xFFFF);

    run.KeyDown("l");
    const size_t held = run.WaitForFrames(run.Frames() + 20);
    EXPECT_EQ(run.Word(held, kInput0), 0xFFFE);  // player 1's right reads 0 on the board
    run.KeyUp("l");
    const size_t after = run.WaitForFrames(run.Frames() + 10);
    EXPECT_GE(run.Word(after, kPlayerX), x0 + 20);
    EXPECT_EQ(run.Word(after, kInput0), 0xFFFF);
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
}

// Space captured for player 1's up in the launcher, in a settings.ini of its data folder: the
// game reads that file, and Space held in its window shows up held on the test program's
// input display, as in a headless run whose movie holds up.
TEST_F(Window, AKeyBoundInTheLauncherMovesPlayerOne) {
    const std::string data = folder_.Path() + "/data";
    apptest::Launch launcher;
    launcher.set_env = {"VTRL_HOME=" + data, "HOME=" + folder_.Path(), "SDL_VIDEO_DRIVER=offscreen",
                        "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"};
    // The Controllers page, into it, down to up's key, Space to wait, Space for it.
    launcher.arguments = {"--press", "2urdss", "--screenshot", folder_.Path() + "/launcher"};
    const ProcessResult bound = apptest::Run(VTRL_LAUNCHER, launcher);
    ASSERT_EQ(bound.exit_code, 0) << bound.err;
    const std::string settings = data + "/settings.ini";
    ASSERT_NE(apptest::ReadFile(settings).find("up=Space"), std::string::npos) << apptest::ReadFile(settings);

    WindowRun run(folder_.Path(), {"--settings", settings});
    ASSERT_FALSE(run.Window().empty());
    const size_t start = run.WaitForFrames(20);
    const uint16_t y0 = run.Word(start, kPlayerY);
    run.KeyDown("space");
    const size_t held = run.WaitForFrames(run.Frames() + 20);
    const std::string window = run.Screenshot(folder_.Path() + "/held.rgb");
    run.KeyUp("space");
    EXPECT_EQ(run.Word(held, kInput0), 0xFFF7);  // player 1's up reads 0 on the board
    EXPECT_LT(run.Word(held, kPlayerY), y0);
    const ProcessResult ended = run.End();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;

    apptest::WriteFile(folder_.Path() + "/up.txt", "0 0008 0000\n");
    const test_png::Png board = HeadlessPicture(folder_.Path(), 30, folder_.Path() + "/up.txt");
    ASSERT_FALSE(board.pixels.empty());
    ASSERT_EQ(window.size(), size_t(kWindowWidth * kWindowHeight * 3));
    EXPECT_EQ(DifferingPixels(window, board, kInputsRow), 0);
}

}  // namespace
