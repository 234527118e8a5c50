#include <cstdio>
#include <cstring>

#include "frontend/overlay_layout.h"
#include "frontend/runner.h"
#include "menu/canvas_paint.h"
#include "menu/pixel_text.h"

namespace port {

namespace {

constexpr int kBarTop = 211, kBarBottom = 223, kBarTextTop = 213;
constexpr uint32_t kBarColour = Opaque(20, 22, 30);
constexpr int kBarKeep = 35, kBarWeight = 220;  // the bar colour at an opacity of 220/255
constexpr int kBackdropHeight = 672, kBackdropWidth = 896, kPictureWidth = 384;

}  // namespace

// The picture as the screen shows it: the board's picture, the play aids' texts, and a
// status bar while the game is stopped or slowed.
void Runner::Picture(std::vector<uint32_t>& out) const {
    const int width = machine->line_pitch, height = korvex::Machine::kPictureHeight;
    out.assign(machine->picture.begin(), machine->picture.begin() + ptrdiff_t(width) * height);
    DrawOverlay(out.data(), width, height);

    char status[64];
    if (stopped) std::snprintf(status, sizeof(status), "STOPPED  frame %llu", static_cast<unsigned long long>(frame_count));
    else if (menu.SpeedDivisor() > 1) std::snprintf(status, sizeof(status), "SPEED 1/%d", menu.SpeedDivisor());
    else return;
    const int n = int(std::strlen(status));
    const float d0 = float(width - kPixelCellWidth * n) * 0.5f;
    TintRect(out.data(), width, height, d0 - 3, float(kBarTop), d0 - 3 + float(kPixelCellWidth * n + 6),
             float(kBarBottom), kBarKeep, kBarColour, kBarWeight);
    DrawPixelText(out.data(), width, height, status, d0, float(kBarTextTop), 1, n, Opaque(255, 255, 255));
}

// The composed picture enlarged for the menu: each line three times, columns by nearest
// sampling, 896 wide for the 384-pixel picture.
void Runner::MenuBackdrop(std::vector<uint32_t>& canvas, int& width, int& height) const {
    std::vector<uint32_t> picture;
    Picture(picture);
    const int pw = machine->line_pitch;
    height = kBackdropHeight;
    width = pw * kBackdropWidth / kPictureWidth;
    canvas.resize(size_t(width) * size_t(height));
    const int lines_per_row = kBackdropHeight / korvex::Machine::kPictureHeight;
    for (int i = 0; i < height; ++i) {
        const uint32_t* line = picture.data() + size_t(i / lines_per_row) * size_t(pw);
        uint32_t* out = canvas.data() + size_t(i) * size_t(width);
        for (int j = 0; j < width; ++j) out[j] = line[j * pw / width];
    }
}

}  // namespace port
