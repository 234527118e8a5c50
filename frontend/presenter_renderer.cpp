/*
 * Draws each emulated picture through SDL's renderer. A streaming XBGR8888 texture holds the
 * picture and is kept until its size changes. Outside Smooth, it is first drawn with nearest
 * sampling into a render-target texture a whole number of times larger, then scaled with linear
 * filtering into the window rectangle on black. When that larger texture is missing, the picture
 * itself is scaled linearly. A failed SDL call is reported on standard error and the frame goes on
 * where it can.
 */
#include "frontend/presenter_renderer.h"

#include <algorithm>
#include <cstdio>

#include "menu/display_settings.h"

namespace port {

namespace {

constexpr int kMostEnlarged = 8;

void Report(const char* call) { std::fprintf(stderr, "%s: %s\n", call, SDL_GetError()); }

void SetScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    if (!SDL_SetTextureScaleMode(texture, mode)) Report("SDL_SetTextureScaleMode");
}

}  // namespace

bool RendererPath::Open(SDL_Window* window, std::string& message) {
    Release();
    renderer_ = SDL_CreateRenderer(window, nullptr);
    if (renderer_ == nullptr) {
        message = SDL_GetError();
        return false;
    }
    // Vsync that cannot be turned off is only reported; the renderer is still kept.
    if (!SDL_SetRenderVSync(renderer_, 0)) Report("SDL_SetRenderVSync");
    return true;
}

void RendererPath::OutputSize(int& width, int& height) const {
    // On failure the caller gets 0 x 0 rather than whatever the arguments held.
    if (!SDL_GetRenderOutputSize(renderer_, &width, &height)) {
        Report("SDL_GetRenderOutputSize");
        width = height = 0;
    }
}

bool RendererPath::MakePictureTexture(int width, int height) {
    // Same size: the existing texture is reused and only its pixels change.
    if (picture_ != nullptr && width == width_ && height == height_) return true;
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // Resetting the factor makes the enlarged texture be remade at the new picture size, even when
    // the factor stays the same.
    factor_ = 0;
    width_ = width;
    height_ = height;
    if (picture_ == nullptr) {
        Report("SDL_CreateTexture");
        return false;
    }
    SetScaleMode(picture_, SDL_SCALEMODE_NEAREST);
    return true;
}

// Remade only when the factor changes; a factor that failed is not tried again until then.
void RendererPath::MakeEnlargedTexture(int factor) {
    if (factor == factor_) return;
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_TARGET, width_ * factor,
                                  height_ * factor);
    factor_ = factor;
    if (enlarged_ == nullptr) Report("SDL_CreateTexture");
    else SetScaleMode(enlarged_, SDL_SCALEMODE_LINEAR);
}

void RendererPath::Present(const uint32_t* pixels, int width, int height, const PictureRect& rect, int scaling) {
    if (renderer_ == nullptr || !MakePictureTexture(width, height)) return;
    // The rows are packed with no gap: 4 bytes for each pixel.
    if (!SDL_UpdateTexture(picture_, nullptr, pixels, width * 4)) {
        Report("SDL_UpdateTexture");
        return;
    }
    SDL_Texture* shown = picture_;
    if (scaling == kScalingSmooth) {
        SetScaleMode(picture_, SDL_SCALEMODE_LINEAR);
    } else {
        SetScaleMode(picture_, SDL_SCALEMODE_NEAREST);
        // The factor is rect.height / height rounded up, kept within 1..8: 672 / 224 gives 3, and
        // 700 / 224 = 3.125 gives 4.
        MakeEnlargedTexture(std::clamp(int(rect.height / float(height) + 0.999f), 1, kMostEnlarged));
        if (enlarged_ != nullptr) {
            // With no rectangles given, the picture fills the whole enlarged target, so each
            // source pixel becomes a factor x factor block.
            if (SDL_SetRenderTarget(renderer_, enlarged_)) {
                if (!SDL_RenderTexture(renderer_, picture_, nullptr, nullptr)) Report("SDL_RenderTexture");
                // The window must be the target again before the clear and the final draw.
                if (!SDL_SetRenderTarget(renderer_, nullptr)) Report("SDL_SetRenderTarget");
                shown = enlarged_;
            } else {
                Report("SDL_SetRenderTarget");
            }
        }
        // Without an enlarged texture this falls back to linear scaling of the picture, the same
        // as Smooth.
        if (shown == picture_) SetScaleMode(picture_, SDL_SCALEMODE_LINEAR);
    }
    const SDL_FRect target = {rect.x, rect.y, rect.width, rect.height};
    // Clearing to opaque black leaves everything outside the rectangle black.
    if (!SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255)) Report("SDL_SetRenderDrawColor");
    if (!SDL_RenderClear(renderer_)) Report("SDL_RenderClear");
    if (!SDL_RenderTexture(renderer_, shown, nullptr, &target)) Report("SDL_RenderTexture");
    if (!SDL_RenderPresent(renderer_)) Report("SDL_RenderPresent");
}

// The textures belong to the renderer, so they are destroyed before it.
void RendererPath::Release() {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    picture_ = enlarged_ = nullptr;
    renderer_ = nullptr;
    // Zero sizes make the next Present create a picture texture anew.
    width_ = height_ = factor_ = 0;
}

std::string RendererPath::Name() const {
    const char* name = renderer_ != nullptr ? SDL_GetRendererName(renderer_) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace port
