// The picture as the screen shows it: the status bar, the play aids' texts, the menu's
// backdrop, and the --menu test run inside a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/overlay_layout.h"
#include "frontend/runner.h"
#include "menu/play_aid_state.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBox = 0xFF1E1614;

std::unique_ptr<port::Runner> RunTestSet(int ticks, const std::string& menu = "") {
    auto runner = std::make_unique<port::Runner>();
    runner->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    runner->options.headless = true;
    runner->options.menu = menu;
    std::string message;
    EXPECT_TRUE(runner->Open(message)) << message;
    for (int i = 0; i < ticks; ++i) runner->Tick();
    return runner;
}

std::vector<uint32_t> BoardPicture(const port::Runner& runner) {
    const auto& picture = runner.machine->picture;
    return {picture.begin(), picture.begin() + runner.machine->line_pitch * korvex::Machine::kPictureHeight};
}

// Each channel c of the bar becomes (35 c + 220 k) / 255, towards red 20, green 22, blue 30.
uint32_t UnderTheBar(uint32_t c) {
    const uint32_t r = ((c & 0xFF) * 35 + 220 * 20) / 255, g = ((c >> 8 & 0xFF) * 35 + 220 * 22) / 255,
                   b = ((c >> 16 & 0xFF) * 35 + 220 * 30) / 255;
    return 0xFF000000u | b << 16 | g << 8 | r;
}

TEST(RunnerPicture, StatusBarWhileStoppedOrSlowed) {
    auto runner = RunTestSet(130);
    const std::vector<uint32_t> board = BoardPicture(*runner);
    std::vector<uint32_t> picture;
    runner->Picture(picture);
    EXPECT_EQ(picture, board);  // full speed, not stopped: the board's picture

    const struct {
        bool stopped;
        int speed_choice;
        int bar_left, bar_right;  // columns, the right one not included
    } cases[] = {
        {true, 0, 132, 252},   // "STOPPED  frame 1234", 19 characters from column 135
        {false, 2, 162, 222},  // "SPEED 1/4"
        {true, 2, 132, 252},   // stopped wins
    };
    for (const auto& c : cases) {
        runner->stopped = c.stopped;
        runner->frame_count = 1234;
        runner->menu.speed_choice = c.speed_choice;
        runner->Picture(picture);
        int white = 0;
        for (int y = 0; y < 224; ++y) {
            for (int x = 0; x < 384; ++x) {
                const uint32_t was = board[size_t(y) * 384 + size_t(x)], now = picture[size_t(y) * 384 + size_t(x)];
                const bool in_bar = y >= 211 && y <= 222 && x >= c.bar_left && x < c.bar_right;
                if (!in_bar) {
                    ASSERT_EQ(now, was) << x << "," << y;
                } else if (now == kWhite) {
                    ASSERT_TRUE(y >= 213 && y <= 220 && x >= c.bar_left + 3) << x << "," << y;
                    ++white;
                } else {
                    ASSERT_EQ(now, UnderTheBar(was)) << x << "," << y;
                }
            }
        }
        EXPECT_GT(white, 50) << c.bar_left;
    }
}

TEST(RunnerPicture, OverlayTextsArePlacedInsideThePicture) {
    const struct {
        port::OverlayText text;
        int width, height;
        bool shown;
        int x, y, box_width, box_height;
    } cases[] = {
        {{0.98f, 0.1f, 1, "AB"}, 384, 224, true, 358, 22, 18, 14},   // ends 2% from the right edge
        {{0.99f, 0.99f, -1, "ABC"}, 384, 224, true, 360, 210, 24, 14},  // pushed back inside
        {{0.5f, 0, 0, "AB"}, 384, 224, true, 183, 0, 18, 14},          // centred
        {{0.5f, 0.5f, 0, "AB"}, 896, 672, true, 421, 336, 54, 42},     // 3x at 672 lines
        {{0.5f, 0.5f, 0, "AB"}, 100, 100, true, 41, 50, 18, 14},       // below 112 lines: 1x
        {{0, 0, -1, std::string(64, 'x')}, 384, 224, false, 0, 0, 0, 0},  // wider than the picture
        {{0, 0, -1, ""}, 384, 224, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        port::set_overlay_texts({c.text});
        const std::vector<port::LaidOutText> laid = port::LayoutOverlayText(c.width, c.height);
        ASSERT_EQ(laid.size(), c.shown ? 1u : 0u) << c.text.text;
        if (!c.shown) continue;
        const port::LaidOutText& box = laid[0];
        EXPECT_EQ(box.x, c.x) << c.text.text;
        EXPECT_EQ(box.y, c.y) << c.text.text;
        EXPECT_EQ(box.width, c.box_width) << c.text.text;
        EXPECT_EQ(box.height, c.box_height) << c.text.text;
        // The margin is 3 font pixels; 'A' starts one font pixel down in its first column.
        const int d = c.box_height / 14, margin = 3 * d;
        EXPECT_EQ(box.pixels[size_t(margin) * size_t(box.width) + size_t(margin)], kBox);
        EXPECT_EQ(box.pixels[size_t(margin + d) * size_t(box.width) + size_t(margin)], kWhite);
        EXPECT_EQ(box.pixels[size_t(margin + 2 * d - 1) * size_t(box.width) + size_t(margin + d - 1)], kWhite);
    }

    // The composed picture carries the box in place of the board's pixels.
    auto runner = RunTestSet(3);
    port::set_overlay_texts({{0.5f, 0.5f, 0, "Hit 12"}});
    std::vector<uint32_t> picture;
    runner->Picture(picture);
    const port::LaidOutText box = port::LayoutOverlayText(384, 224)[0];
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            ASSERT_EQ(picture[size_t(box.y + y) * 384 + size_t(box.x + x)], box.pixels[size_t(y * box.width + x)]);
    port::set_overlay_texts({});
}

TEST(RunnerPicture, MenuBackdropEnlargesThePicture) {
    auto runner = RunTestSet(130);
    runner->stopped = 1;  // the status bar is part of what is enlarged
    for (int pitch : {384, 512}) {
        runner->machine->line_pitch = pitch;
        std::vector<uint32_t> picture, canvas;
        runner->Picture(picture);
        int width = 0, height = 0;
        runner->MenuBackdrop(canvas, width, height);
        EXPECT_EQ(width, pitch == 384 ? 896 : 1194);
        EXPECT_EQ(height, 672);
        ASSERT_EQ(canvas.size(), size_t(width) * 672);
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j)
                ASSERT_EQ(canvas[size_t(i) * size_t(width) + size_t(j)], picture[size_t(i / 3 * pitch + j * pitch / width)]);
    }
}

TEST(RunnerMenuTest, OpensActsAndClosesBeforeItsFrame) {
    // Down to the Game link and into its page: the menu closes, the page stays for next time.
    auto entered = RunTestSet(3, "2:ddda");
    EXPECT_FALSE(entered->menu.open);
    EXPECT_EQ(entered->menu.page_name, "Game");

    // Insert coin, chosen before frame 0: that frame already has the coin.
    auto coin = RunTestSet(1, "0:ddddddddda");
    EXPECT_EQ(coin->machine->p1_bits & 0x800, 0x800);
    EXPECT_EQ(coin->coin_pulse, 5);

    // Quit game at frame 1: the run is to end after that frame.
    auto quit = RunTestSet(1, "1:uua");
    EXPECT_EQ(quit->quit, 0);
    quit->Tick();
    EXPECT_EQ(quit->quit, 1);
    EXPECT_EQ(quit->frame_count, 2u);
}

}  // namespace
