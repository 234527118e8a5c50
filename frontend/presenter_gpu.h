#pragma once
#include <cstdint>
#include <string>

#include <SDL3/SDL_gpu.h>
#include <SDL3/SDL_video.h>

#include "frontend/picture_layout.h"

namespace port {

// The largest side of a 2D texture that SDL's GPU API takes on every device.
constexpr int kGpuTextureSideLimit = 16384;

// A 2D R8G8B8A8 texture of one level, and a transfer buffer the size of its pixels; null
// with SDL's error.
SDL_GPUTexture* MakePictureTexture(SDL_GPUDevice* device, int width, int height, SDL_GPUTextureUsageFlags usage);
SDL_GPUTransferBuffer* MakePixelBuffer(SDL_GPUDevice* device, int width, int height, SDL_GPUTransferBufferUsage usage);
// The whole of such a texture, and such a buffer's pixels row after row, for copy passes.
SDL_GPUTextureRegion WholeTexture(SDL_GPUTexture* texture, int width, int height);
SDL_GPUTextureTransferInfo PixelRows(SDL_GPUTransferBuffer* buffer, int width, int height);

// The presenter's GPU path: SDL's GPU API with the sharp-bilinear shader pair, drawing into
// a window's swapchain, or, opened without a window, into the caller's own R8G8B8A8 targets.
class GpuPath {
public:
    GpuPath() = default;
    ~GpuPath() { Release(); }
    GpuPath(const GpuPath&) = delete;
    GpuPath& operator=(const GpuPath&) = delete;

    // A device, the window claimed for it (when there is one), the pipeline and the sampler;
    // false with SDL's message, and then nothing is kept.
    bool Open(SDL_Window* window, std::string& message);
    bool Active() const { return device_ != nullptr; }
    // One picture into the window; a frame that cannot be shown is skipped.
    void Present(const uint32_t* pixels, int width, int height, const PictureRect& rect, int scaling);
    void Release();
    // The device's driver ("vulkan", "metal", ...).
    std::string Name() const;

    SDL_GPUDevice* Device() const { return device_; }
    // A copy pass on `commands` that puts the picture into the picture texture, made again
    // when the size changes; false when the texture or its buffer cannot be had.
    bool Upload(SDL_GPUCommandBuffer* commands, const uint32_t* pixels, int width, int height);
    // The uploaded picture drawn into `target` inside `rect`, on black.
    void Draw(SDL_GPUCommandBuffer* commands, SDL_GPUTexture* target, const PictureRect& rect, int scaling);

private:
    bool ClaimWindow(SDL_Window* window, std::string& message);
    bool CreatePipeline(SDL_GPUTextureFormat colour_format, std::string& message);
    void ReleasePicture();

    SDL_Window* window_ = nullptr;  // claimed for the device; not ours
    SDL_GPUDevice* device_ = nullptr;
    SDL_GPUGraphicsPipeline* pipeline_ = nullptr;
    SDL_GPUSampler* sampler_ = nullptr;
    SDL_GPUTexture* texture_ = nullptr;
    SDL_GPUTransferBuffer* upload_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace port
