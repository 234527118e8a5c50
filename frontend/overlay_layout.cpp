/*
 * Lays out each play-aid text as its own opaque box of pixels, then copies the boxes row by row
 * into a picture, overwriting what was there.
 */
#include "frontend/overlay_layout.h"

#include <algorithm>
#include <cstring>

#include "menu/canvas_paint.h"
#include "menu/pixel_text.h"
#include "menu/play_aid_state.h"

namespace port {

namespace {

constexpr uint32_t kBox = Opaque(20, 22, 30);
constexpr uint32_t kWhite = Opaque(255, 255, 255);
constexpr int kPictureLines = 224;

// x is a fraction of the width. Anchor 0 centres the box on it, a positive anchor puts the box's
// right edge there, and a negative anchor its left edge. For width 384, x 0.5, anchor 0 and a box
// 100 wide, left is 192 - 50 = 142. The clamp keeps the box inside.
int BoxLeft(const OverlayText& text, int width, int box_width) {
    int left = int(float(width) * text.x);
    if (text.anchor == 0) left -= box_width / 2;
    else if (text.anchor > 0) left -= box_width;
    return std::clamp(left, 0, std::max(0, width - box_width));
}

}  // namespace

std::vector<LaidOutText> LayoutOverlayText(int width, int height) {
    // Images under 112 lines get scale 1; others get the nearest whole multiple of 224 lines. 672
    // gives (672 + 112) / 224 = 3, 335 gives 1, and 336 gives 2.
    const int d = height < kPictureLines / 2 ? 1 : (height + kPictureLines / 2) / kPictureLines;
    const int pad = 3 * d;
    std::vector<LaidOutText> laid;
    for (const OverlayText& text : overlay_texts()) {
        if (text.text.empty()) continue;
        const int n = int(text.text.size());
        LaidOutText box;
        // Each character takes kPixelCellWidth by 8 cells of d pixels, with pad pixels on every
        // side.
        box.width = kPixelCellWidth * n * d + 2 * pad;
        box.height = 8 * d + 2 * pad;
        // A box that does not fit is dropped rather than clipped. That way the clamps below always
        // place it wholly inside, and DrawOverlay's row copies stay within the image.
        if (width < box.width || height < box.height) continue;
        box.x = BoxLeft(text, width, box.width);
        box.y = std::clamp(int(float(height) * text.y), 0, std::max(0, height - box.height));
        box.pixels.assign(size_t(box.width) * size_t(box.height), kBox);
        DrawPixelText(box.pixels.data(), box.width, box.height, text.text, float(pad), float(pad), float(d), n, kWhite);
        laid.push_back(std::move(box));
    }
    return laid;
}

void DrawOverlay(uint32_t* pixels, int width, int height) {
    for (const LaidOutText& box : LayoutOverlayText(width, height)) {
        // Every row of a box is copied whole; nothing is blended.
        for (int row = 0; row < box.height; ++row)
            std::memcpy(pixels + size_t(box.y + row) * size_t(width) + size_t(box.x),
                        box.pixels.data() + size_t(row) * size_t(box.width), size_t(box.width) * sizeof(uint32_t));
    }
}

}  // namespace port
