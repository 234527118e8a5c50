#pragma once
#include <cstdint>
#include <vector>

namespace port {

// One play-aid text laid out for an image: a box of its own pixels at (x, y).
struct LaidOutText {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The play aids' on-screen texts as boxes for an image of width x height: white pixel text
// on a dark box, scaled with the image (3x at 672 lines), kept inside it; a text wider or
// taller than the image is left out.
std::vector<LaidOutText> LayoutOverlayText(int width, int height);

// Copies the laid-out texts into the image, replacing its pixels.
void DrawOverlay(uint32_t* pixels, int width, int height);

}  // namespace port
