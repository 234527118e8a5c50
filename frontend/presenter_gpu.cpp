/*
 * Draws a picture through SDL's GPU API. Open creates the device, claims the window if one is
 * given and picks its present mode, then builds the pipeline from the embedded shader pair along
 * with a linear sampler. For each frame, Upload copies the pixels into a transfer buffer and
 * records a copy into a texture that is kept while the picture size stays the same. Draw then
 * records a render pass that clears the target black and draws one triangle into a viewport set to
 * the layout rectangle. Present does both into the swapchain texture, while PresentTest uses the
 * same helpers with a target of its own.
 */
#include "frontend/presenter_gpu.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "frontend/picture_shaders.h"
#include "menu/display_settings.h"

namespace port {

namespace {

// The fragment shader's uniform block: the picture in texels, screen pixels per texel.
struct Sizes {
    // The picture's width and height in texels.
    float size[2];
    float scale[2];
};

void Report(const char* call) { std::fprintf(stderr, "%s: %s\n", call, SDL_GetError()); }

SDL_GPUShader* MakeShader(SDL_GPUDevice* device, const ShaderCode& code, SDL_GPUShaderStage stage,
                          Uint32 samplers, Uint32 uniform_buffers) {
    SDL_GPUShaderCreateInfo info = {};
    info.code_size = code.size;
    info.code = code.code;
    info.entrypoint = code.entry;
    info.format = code.format;
    info.stage = stage;
    info.num_samplers = samplers;
    info.num_uniform_buffers = uniform_buffers;
    return SDL_CreateGPUShader(device, &info);
}

// Screen pixels per texel, whole and at least 1 where the picture is drawn larger; (1, 1)
// makes the shader plain bilinear.
Sizes ShaderSizes(int width, int height, const PictureRect& rect, int scaling) {
    // Smooth scaling keeps the scale at 1 on both axes.
    Sizes sizes = {{float(width), float(height)}, {1.0f, 1.0f}};
    if (scaling != kScalingSmooth) {
        // Adding 0.999 and then flooring rounds up, except for values that already sit within
        // 0.001 of a whole number. A 384-texel picture shown 896 wide gives floor(3.332) = 3, and
        // one shown exactly 768 wide gives 2.
        sizes.scale[0] = std::floor(rect.width / float(width) + 0.999f);
        sizes.scale[1] = std::floor(rect.height / float(height) + 0.999f);
    }
    return sizes;
}

}  // namespace

// A single-level 2D RGBA8 texture. On a little-endian host the low byte of a 0x00BBGGRR word is
// red, which is the format's first channel.
SDL_GPUTexture* MakePictureTexture(SDL_GPUDevice* device, int width, int height, SDL_GPUTextureUsageFlags usage) {
    SDL_GPUTextureCreateInfo texture = {};
    texture.type = SDL_GPU_TEXTURETYPE_2D;
    texture.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    texture.usage = usage;
    texture.width = Uint32(width);
    texture.height = Uint32(height);
    texture.layer_count_or_depth = 1;
    texture.num_levels = 1;
    return SDL_CreateGPUTexture(device, &texture);
}

SDL_GPUTransferBuffer* MakePixelBuffer(SDL_GPUDevice* device, int width, int height, SDL_GPUTransferBufferUsage usage) {
    SDL_GPUTransferBufferCreateInfo buffer = {};
    buffer.usage = usage;
    // Four bytes per pixel, with rows packed back to back.
    buffer.size = Uint32(width) * Uint32(height) * 4;
    return SDL_CreateGPUTransferBuffer(device, &buffer);
}

// The region starts at the origin and covers width x height with depth 1.
SDL_GPUTextureRegion WholeTexture(SDL_GPUTexture* texture, int width, int height) {
    SDL_GPUTextureRegion region = {};
    region.texture = texture;
    region.w = Uint32(width);
    region.h = Uint32(height);
    region.d = 1;
    return region;
}

// A pitch of exactly width pixels, so the buffer has no row padding.
SDL_GPUTextureTransferInfo PixelRows(SDL_GPUTransferBuffer* buffer, int width, int height) {
    SDL_GPUTextureTransferInfo rows = {};
    rows.transfer_buffer = buffer;
    rows.pixels_per_row = Uint32(width);
    rows.rows_per_layer = Uint32(height);
    return rows;
}

bool GpuPath::Open(SDL_Window* window, std::string& message) {
    Release();
    // Asks for SPIR-V or MSL, the two forms the embedded shaders come in.
    device_ = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV | SDL_GPU_SHADERFORMAT_MSL, false, nullptr);
    if (device_ == nullptr) {
        message = SDL_GetError();
        return false;
    }
    // With no window, the pipeline targets the RGBA8 textures that MakePictureTexture makes, which
    // is what PresentTest draws into.
    SDL_GPUTextureFormat colour_format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    if (window != nullptr) {
        if (!ClaimWindow(window, message)) {
            // Release also destroys the device, so a failed Open leaves nothing behind.
            Release();
            return false;
        }
        // With a window, the pipeline's colour format must match the swapchain's.
        colour_format = SDL_GetGPUSwapchainTextureFormat(device_, window_);
    }
    if (!CreatePipeline(colour_format, message)) {
        Release();
        return false;
    }
    return true;
}

// Immediate presentation, else mailbox, so that the game's own pacing sets the rate; the
// display's vsync only when the window offers neither.
bool GpuPath::ClaimWindow(SDL_Window* window, std::string& message) {
    if (!SDL_ClaimWindowForGPUDevice(device_, window)) {
        message = SDL_GetError();
        return false;
    }
    window_ = window;
    // Immediate is tried before mailbox.
    for (SDL_GPUPresentMode mode : {SDL_GPU_PRESENTMODE_IMMEDIATE, SDL_GPU_PRESENTMODE_MAILBOX}) {
        if (!SDL_WindowSupportsGPUPresentMode(device_, window_, mode)) continue;
        // A failure here is only reported; the window stays claimed and Open still succeeds.
        if (!SDL_SetGPUSwapchainParameters(device_, window_, SDL_GPU_SWAPCHAINCOMPOSITION_SDR, mode))
            Report("SDL_SetGPUSwapchainParameters");
        // Stops at the first supported mode, even when setting it failed.
        break;
    }
    return true;
}

bool GpuPath::CreatePipeline(SDL_GPUTextureFormat colour_format, std::string& message) {
    const SDL_GPUShaderFormat formats = SDL_GetGPUShaderFormats(device_);
    // The vertex shader takes no samplers and no uniforms, and the pipeline declares no vertex
    // input; Draw binds no vertex buffer.
    SDL_GPUShader* vertex = MakeShader(device_, PictureVertexShader(formats), SDL_GPU_SHADERSTAGE_VERTEX, 0, 0);
    // The fragment shader takes one sampler, the picture, and one uniform block, Sizes.
    SDL_GPUShader* fragment = MakeShader(device_, PictureFragmentShader(formats), SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 1);
    if (vertex != nullptr && fragment != nullptr) {
        SDL_GPUColorTargetDescription target = {};
        target.format = colour_format;
        SDL_GPUGraphicsPipelineCreateInfo info = {};
        info.vertex_shader = vertex;
        info.fragment_shader = fragment;
        info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
        info.target_info.color_target_descriptions = &target;
        info.target_info.num_color_targets = 1;
        pipeline_ = SDL_CreateGPUGraphicsPipeline(device_, &info);
    }
    // The error of whichever failed first, before releasing can set another.
    if (pipeline_ == nullptr) message = SDL_GetError();
    // Both shaders are released on every path, so the one that was made does not leak when the
    // other failed.
    if (vertex != nullptr) SDL_ReleaseGPUShader(device_, vertex);
    if (fragment != nullptr) SDL_ReleaseGPUShader(device_, fragment);
    // On failure Open calls Release, which frees whatever was made.
    if (pipeline_ == nullptr) return false;

    SDL_GPUSamplerCreateInfo sampler = {};
    // Linear filtering in both directions, and clamp to edge, so border texels are not blended
    // with the opposite side.
    sampler.min_filter = SDL_GPU_FILTER_LINEAR;
    sampler.mag_filter = SDL_GPU_FILTER_LINEAR;
    sampler.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
    sampler.address_mode_u = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    sampler.address_mode_v = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    sampler.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    sampler_ = SDL_CreateGPUSampler(device_, &sampler);
    // pipeline_ stays set here; Open's Release frees it.
    if (sampler_ == nullptr) {
        message = SDL_GetError();
        return false;
    }
    return true;
}

bool GpuPath::Upload(SDL_GPUCommandBuffer* commands, const uint32_t* pixels, int width, int height) {
    const Uint32 bytes = Uint32(width) * Uint32(height) * 4;
    // The texture and upload buffer are remade only when the size changes. The first call always
    // makes them, because width_ starts at 0.
    if (width != width_ || height != height_) {
        ReleasePicture();
        texture_ = MakePictureTexture(device_, width, height, SDL_GPU_TEXTUREUSAGE_SAMPLER);
        upload_ = MakePixelBuffer(device_, width, height, SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD);
        width_ = width;
        height_ = height;
    }
    if (texture_ == nullptr || upload_ == nullptr) return false;
    // Cycling: the next frame's upload never waits for this one.
    void* mapped = SDL_MapGPUTransferBuffer(device_, upload_, true);
    if (mapped == nullptr) return false;
    // pixels must hold width x height words.
    std::memcpy(mapped, pixels, bytes);
    SDL_UnmapGPUTransferBuffer(device_, upload_);

    SDL_GPUCopyPass* pass = SDL_BeginGPUCopyPass(commands);
    if (pass == nullptr) return false;
    const SDL_GPUTextureTransferInfo source = PixelRows(upload_, width, height);
    const SDL_GPUTextureRegion destination = WholeTexture(texture_, width, height);
    // Cycling here as well, so that writing the texture does not wait for a draw that still reads
    // the previous frame.
    SDL_UploadToGPUTexture(pass, &source, &destination, true);
    SDL_EndGPUCopyPass(pass);
    return true;
}

void GpuPath::Draw(SDL_GPUCommandBuffer* commands, SDL_GPUTexture* target, const PictureRect& rect, int scaling) {
    SDL_GPUColorTargetInfo colour = {};
    colour.texture = target;
    colour.clear_color = {0.0f, 0.0f, 0.0f, 1.0f};  // the black border round the picture
    // Clearing makes everything outside the viewport black.
    colour.load_op = SDL_GPU_LOADOP_CLEAR;
    colour.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(commands, &colour, 1, nullptr);
    if (pass == nullptr) return;
    // A rectangle with no area (a window of no height) leaves the target black.
    if (rect.width > 0 && rect.height > 0) {
        SDL_BindGPUGraphicsPipeline(pass, pipeline_);
        // The viewport places the picture; the triangle the vertex shader makes covers that
        // viewport.
        const SDL_GPUViewport viewport = {rect.x, rect.y, rect.width, rect.height, 0.0f, 1.0f};
        SDL_SetGPUViewport(pass, &viewport);
        const SDL_GPUTextureSamplerBinding binding = {texture_, sampler_};
        SDL_BindGPUFragmentSamplers(pass, 0, &binding, 1);
        // Uses width_ and height_, the size of the last upload, which is the texture being
        // sampled.
        const Sizes sizes = ShaderSizes(width_, height_, rect, scaling);
        SDL_PushGPUFragmentUniformData(commands, 0, &sizes, sizeof(sizes));
        // Three vertices and one instance: a single triangle.
        SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
    }
    SDL_EndGPURenderPass(pass);
}

void GpuPath::Present(const uint32_t* pixels, int width, int height, const PictureRect& rect, int scaling) {
    // Only a path that claimed a window presents; a device opened without one, as in PresentTest,
    // does nothing here.
    if (device_ == nullptr || window_ == nullptr) return;
    SDL_GPUCommandBuffer* commands = SDL_AcquireGPUCommandBuffer(device_);
    if (commands == nullptr) return;
    SDL_GPUTexture* swapchain = nullptr;
    // No texture (a minimised window): the frame is not drawn.
    if (SDL_AcquireGPUSwapchainTexture(commands, window_, &swapchain, nullptr, nullptr) && swapchain != nullptr &&
        Upload(commands, pixels, width, height))
        Draw(commands, swapchain, rect, scaling);
    // Submitted even when nothing was drawn, because an acquired command buffer must be handed
    // back.
    if (!SDL_SubmitGPUCommandBuffer(commands)) Report("SDL_SubmitGPUCommandBuffer");
}

// Zeroing the size makes the next Upload remake the texture and the buffer.
void GpuPath::ReleasePicture() {
    if (upload_ != nullptr) SDL_ReleaseGPUTransferBuffer(device_, upload_);
    if (texture_ != nullptr) SDL_ReleaseGPUTexture(device_, texture_);
    upload_ = nullptr;
    texture_ = nullptr;
    width_ = height_ = 0;
}

void GpuPath::Release() {
    // With no device every member is already null, so there is nothing to free.
    if (device_ == nullptr) return;
    ReleasePicture();
    if (sampler_ != nullptr) SDL_ReleaseGPUSampler(device_, sampler_);
    if (pipeline_ != nullptr) SDL_ReleaseGPUGraphicsPipeline(device_, pipeline_);
    // The window is released from the device before the device is destroyed.
    if (window_ != nullptr) SDL_ReleaseWindowFromGPUDevice(device_, window_);
    SDL_DestroyGPUDevice(device_);
    sampler_ = nullptr;
    pipeline_ = nullptr;
    window_ = nullptr;
    device_ = nullptr;
}

std::string GpuPath::Name() const {
    // Empty when no device is open.
    const char* name = device_ != nullptr ? SDL_GetGPUDeviceDriver(device_) : nullptr;
    return name != nullptr ? name : "";
}

}  // namespace port
