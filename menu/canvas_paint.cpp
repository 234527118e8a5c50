/*
 * Fills or tints rectangles of a 32-bit canvas in place. Both public calls hand a per-pixel lambda
 * to one walker, which turns the float edges into clamped whole-pixel bounds and visits each
 * covered pixel once, row by row.
 */
#include "menu/canvas_paint.h"

#include <algorithm>

namespace port {

namespace {

// Calls paint(pixel) for every canvas pixel of the rectangle.
template <typename Paint>
void ForEachPixel(uint32_t* pixels, int width, int height, float left, float top, float right, float bottom,
                  Paint paint) {
    // int() truncates toward zero, so edges 2.7 and 5.9 cover columns 2 to 4; a rectangle off the
    // canvas, or one whose right edge is not past its left, clamps to no columns.
    const int x0 = std::clamp(int(left), 0, width), x1 = std::clamp(int(right), 0, width);
    const int y0 = std::clamp(int(top), 0, height), y1 = std::clamp(int(bottom), 0, height);
    for (int y = y0; y < y1; ++y) {
        // The row offset is taken in size_t so that a large canvas does not overflow int.
        uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = x0; x < x1; ++x) paint(row[x]);
    }
}

}  // namespace

void FillRect(uint32_t* pixels, int width, int height, float left, float top, float right, float bottom,
              uint32_t colour) {
    ForEachPixel(pixels, width, height, left, top, right, bottom, [colour](uint32_t& p) { p = colour; });
}

void TintRect(uint32_t* pixels, int width, int height, float left, float top, float right, float bottom, int keep,
              uint32_t colour, int weight) {
    const uint32_t add[3] = {(colour & 0xFF) * uint32_t(weight), (colour >> 8 & 0xFF) * uint32_t(weight),
                             (colour >> 16 & 0xFF) * uint32_t(weight)};
    const uint32_t k = uint32_t(keep);
    ForEachPixel(pixels, width, height, left, top, right, bottom, [&](uint32_t& p) {
        // With keep 128 and weight 127, a red byte of 200 tinted towards a red of 0 becomes (200 x
        // 128 + 0) / 255 = 100.
        const uint32_t r = ((p & 0xFF) * k + add[0]) / 255;
        const uint32_t g = ((p >> 8 & 0xFF) * k + add[1]) / 255;
        const uint32_t b = ((p >> 16 & 0xFF) * k + add[2]) / 255;
        p = 0xFF000000u | b << 16 | g << 8 | r;
    });
}

}  // namespace port
