#pragma once
#include <cstdint>
#include <string>

#include <SDL3/SDL_video.h>

#include "frontend/picture_layout.h"
#include "frontend/presenter_gpu.h"
#include "frontend/presenter_renderer.h"

namespace port {

// Puts a 32-bit picture (0x00BBGGRR words, rows back to back) into the game window, scaled
// into a layout rectangle: through SDL's GPU API when a device can be had, else through
// SDL's 2D renderer. Owns what it makes, not the window.
class Presenter {
public:
    Presenter() = default;
    ~Presenter() { Release(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // With `use_gpu` the GPU path first; then the 2D renderer. False with SDL's message when
    // neither opens; `message` also keeps why the GPU path was given up.
    bool Open(SDL_Window* target, bool use_gpu, std::string& message);
    void OutputSize(int& width, int& height) const;
    // One picture; a frame that cannot be shown is skipped.
    void Present(const uint32_t* pixels, int width, int height, const PictureRect& rect);
    void Release();

    bool UsesGpu() const { return gpu_.Active(); }
    // The GPU device's driver, or the renderer's name.
    std::string Name() const;

    SDL_Window* window = nullptr;
    int scaling = 0;  // the display_scaling choice, set before each present

private:
    GpuPath gpu_;
    RendererPath renderer_;
};

}  // namespace port
