/*
 * Runs the presenter's GPU path with no window. One command buffer records the upload of the
 * picture, the draw into an off-screen target of the output size, and the download of that target
 * into a transfer buffer. It is then submitted, waited on through a fence, and its contents are
 * copied into the caller's vector. Readback owns the target and the buffer, so each return path
 * frees them.
 */
#include "frontend/present_test.h"

#include <cstring>
#include <string>

#include "frontend/presenter_gpu.h"

namespace port {

namespace {

// The off-screen target and the buffer it is read back through, released on every way out.
struct Readback {
    // The device is only borrowed; GpuPath owns it.
    explicit Readback(SDL_GPUDevice* gpu) : device(gpu) {}
    ~Readback() {
        if (buffer != nullptr) SDL_ReleaseGPUTransferBuffer(device, buffer);
        if (target != nullptr) SDL_ReleaseGPUTexture(device, target);
    }
    Readback(const Readback&) = delete;
    Readback& operator=(const Readback&) = delete;

    // The target is both drawn into and readable. The buffer holds width x height four-byte
    // pixels, matching the target's RGBA8 format.
    bool Make(int width, int height) {
        target = MakePictureTexture(device, width, height,
                                    SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET);
        buffer = MakePixelBuffer(device, width, height, SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD);
        return target != nullptr && buffer != nullptr;
    }

    // A copy pass that brings the whole target into the buffer.
    bool Download(SDL_GPUCommandBuffer* commands, int width, int height) {
        SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(commands);
        if (pass == nullptr) return false;
        const SDL_GPUTextureRegion source = WholeTexture(target, width, height);
        const SDL_GPUTextureTransferInfo destination = PixelRows(buffer, width, height);
        SDL_DownloadFromGPUTexture(pass, &source, &destination);
        SDL_EndGPUCopyPass(pass);
        return true;
    }

    // Submits the commands and waits for them to finish.
    bool Finish(SDL_GPUCommandBuffer* commands) {
        // The fence lets the CPU wait until the download has really landed before the buffer is
        // mapped.
        SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(commands);
        if (fence == nullptr) return false;
        // Waits for all fences; there is only one here.
        const bool done = SDL_WaitForGPUFences(device, true, &fence, 1);
        SDL_ReleaseGPUFence(device, fence);
        return done;
    }

    bool Read(int width, int height, std::vector<uint32_t>& out) {
        // Mapped without cycling, so the mapping shows the bytes just downloaded.
        const void* mapped = SDL_MapGPUTransferBuffer(device, buffer, false);
        if (mapped == nullptr) return false;
        out.resize(size_t(width) * size_t(height));
        std::memcpy(out.data(), mapped, out.size() * 4);
        SDL_UnmapGPUTransferBuffer(device, buffer);
        return true;
    }

    SDL_GPUDevice* device;
    SDL_GPUTexture* target = nullptr;
    SDL_GPUTransferBuffer* buffer = nullptr;
};

}  // namespace

bool PresentTest(const uint32_t* pixels, int width, int height, int out_width, int out_height,
                 const PictureRect& rect, int scaling, std::vector<uint32_t>& out_pixels, std::string& message) {
    out_pixels.clear();
    // Checked before any device is opened, so a bad size costs no GPU work.
    if (out_width < 1 || out_height < 1 || out_width > kGpuTextureSideLimit || out_height > kGpuTextureSideLimit) {
        message = std::to_string(out_width) + "x" + std::to_string(out_height) +
                  " is no size for a GPU texture (1 to " + std::to_string(kGpuTextureSideLimit) + " pixels a side)";
        return false;
    }
    GpuPath gpu;
    if (!gpu.Open(nullptr, message)) return false;
    // Declared after gpu, so it is destroyed first, and its texture and buffer are released while
    // the device still exists.
    Readback readback(gpu.Device());
    SDL_GPUCommandBuffer* commands = SDL_AcquireGPUCommandBuffer(gpu.Device());
    // The && chain stops at the first failure. Make runs only with a command buffer, and Upload
    // runs only once the target and buffer exist.
    bool recorded = commands != nullptr && readback.Make(out_width, out_height) &&
                    gpu.Upload(commands, pixels, width, height);
    if (recorded) {
        // Draw returns no result, so only the download step decides whether recording succeeded.
        gpu.Draw(commands, readback.target, rect, scaling);
        recorded = readback.Download(commands, out_width, out_height);
    }
    if (!recorded) {
        message = SDL_GetError();
        if (commands != nullptr) SDL_SubmitGPUCommandBuffer(commands);  // acquired, so handed back
        return false;
    }
    // Finish has already submitted the command buffer, so these failures do not submit it again.
    if (!readback.Finish(commands) || !readback.Read(out_width, out_height, out_pixels)) {
        message = SDL_GetError();
        out_pixels.clear();
        return false;
    }
    return true;
}

}  // namespace port
