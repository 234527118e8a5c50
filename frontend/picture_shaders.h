#pragma once
#include <cstddef>

#include <SDL3/SDL_gpu.h>

namespace port {

// One stage of the presenter's sharp-bilinear shader pair in the form a device takes.
struct ShaderCode {
    const unsigned char* code = nullptr;
    size_t size = 0;
    const char* entry = "";
    SDL_GPUShaderFormat format = SDL_GPU_SHADERFORMAT_INVALID;
};

// Metal Shading Language text (entry "main0") when the device's formats include it, else
// SPIR-V (entry "main").
ShaderCode PictureVertexShader(SDL_GPUShaderFormat device_formats);
ShaderCode PictureFragmentShader(SDL_GPUShaderFormat device_formats);

// Generated at build time from frontend/shaders/picture.vert and picture.frag.
extern const unsigned char picture_vert_spirv[], picture_vert_msl[], picture_frag_spirv[], picture_frag_msl[];
extern const size_t picture_vert_spirv_size, picture_vert_msl_size, picture_frag_spirv_size, picture_frag_msl_size;

}  // namespace port
