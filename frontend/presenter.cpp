/*
 * Chooses at Open between the GPU path and SDL's 2D renderer, preferring the GPU path. Afterwards
 * it routes every call to whichever of the two is active.
 */
#include "frontend/presenter.h"

namespace port {

bool Presenter::Open(SDL_Window* target, bool use_gpu, std::string& message) {
    // Reopening first drops the old path and the window, and resets scaling to 0.
    Release();
    window = target;
    if (use_gpu && gpu_.Open(window, message)) return true;
    return renderer_.Open(window, message);
}

void Presenter::OutputSize(int& width, int& height) const {
    width = height = 0;
    // With the GPU path, or nothing open, the size comes from the window. It is 0x0 with no window
    // or when the query fails.
    if (renderer_.Active()) renderer_.OutputSize(width, height);
    else if (window != nullptr && !SDL_GetWindowSizeInPixels(window, &width, &height)) width = height = 0;
}

void Presenter::Present(const uint32_t* pixels, int width, int height, const PictureRect& rect) {
    if (gpu_.Active()) gpu_.Present(pixels, width, height, rect, scaling);
    else if (renderer_.Active()) renderer_.Present(pixels, width, height, rect, scaling);
}

void Presenter::Release() {
    gpu_.Release();
    renderer_.Release();
    window = nullptr;
    scaling = 0;
}

std::string Presenter::Name() const { return gpu_.Active() ? gpu_.Name() : renderer_.Name(); }

}  // namespace port
