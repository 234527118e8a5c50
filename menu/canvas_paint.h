#pragma once
#include <cstdint>

namespace port {

// Rectangles on a canvas of width x height pixels 0xAABBGGRR. A rectangle covers the pixels
// from the whole-number part of its left edge up to, not including, that of its right edge
// (likewise vertically), cut to the canvas.

void FillRect(uint32_t* pixels, int width, int height, float left, float top, float right, float bottom,
              uint32_t colour);

// Each colour byte c becomes (c x keep + k x weight) / 255, k the byte of `colour`; the top
// byte becomes 255.
void TintRect(uint32_t* pixels, int width, int height, float left, float top, float right, float bottom, int keep,
              uint32_t colour, int weight);

constexpr uint32_t Opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t(blue) << 16 | uint32_t(green) << 8 | red;
}

}  // namespace port
