#pragma once
#include <cstdint>
#include <string>

#include <SDL3/SDL_video.h>

#include "frontend/picture_layout.h"

namespace port {

// The presenter's GPU path: SDL's GPU API with the sharp-bilinear shader pair. This build
// has no GPU path yet: it never opens, and the picture goes through the 2D renderer.
class GpuPath {
public:
    // False with the reason when no GPU device can draw into the window.
    bool Open(SDL_Window* window, std::string& message);
    bool Active() const { return false; }
    void Present(const uint32_t* pixels, int width, int height, const PictureRect& rect, int scaling);
    void Release() {}
    std::string Name() const { return ""; }
};

}  // namespace port
