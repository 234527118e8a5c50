/*
 * Picks, for each shader stage, the embedded code in a form the device takes. MSL is used whenever
 * the device offers it; otherwise SPIR-V is returned.
 */
#include "frontend/picture_shaders.h"

namespace port {

namespace {

ShaderCode Choose(SDL_GPUShaderFormat device_formats, const unsigned char* msl, size_t msl_size,
                  const unsigned char* spirv, size_t spirv_size) {
    // The entry point's name differs between the two forms, so it travels with the code.
    if (device_formats & SDL_GPU_SHADERFORMAT_MSL) return {msl, msl_size, "main0", SDL_GPU_SHADERFORMAT_MSL};
    return {spirv, spirv_size, "main", SDL_GPU_SHADERFORMAT_SPIRV};
}

}  // namespace

ShaderCode PictureVertexShader(SDL_GPUShaderFormat device_formats) {
    return Choose(device_formats, picture_vert_msl, picture_vert_msl_size, picture_vert_spirv,
                  picture_vert_spirv_size);
}

ShaderCode PictureFragmentShader(SDL_GPUShaderFormat device_formats) {
    return Choose(device_formats, picture_frag_msl, picture_frag_msl_size, picture_frag_spirv,
                  picture_frag_spirv_size);
}

}  // namespace port
