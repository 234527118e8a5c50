#pragma once
#include <cstdint>
#include <string>

#include <SDL3/SDL_render.h>

#include "frontend/picture_layout.h"

namespace port {

// The presenter's 2D path on SDL's renderer: the picture enlarged by a whole factor with
// nearest sampling, then scaled into the rectangle with linear filtering (Smooth: the
// picture itself, linearly).
class RendererPath {
public:
    RendererPath() = default;
    ~RendererPath() { Release(); }
    RendererPath(const RendererPath&) = delete;
    RendererPath& operator=(const RendererPath&) = delete;

    // A renderer for the window with vsync off; false with SDL's message.
    bool Open(SDL_Window* window, std::string& message);
    bool Active() const { return renderer_ != nullptr; }
    void OutputSize(int& width, int& height) const;
    void Present(const uint32_t* pixels, int width, int height, const PictureRect& rect, int scaling);
    void Release();
    std::string Name() const;

private:
    bool MakePictureTexture(int width, int height);
    void MakeEnlargedTexture(int factor);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* enlarged_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int factor_ = 0;  // of the enlarged texture, 0 when none was asked for
};

}  // namespace port
