// The shader pair the GPU path hands a device: SPIR-V for Vulkan, Metal Shading Language
// text for a device that takes it, each with the entry point and resource slots SDL's GPU
// API expects. (Metal cannot run here: its text is checked as text.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "frontend/picture_shaders.h"

namespace {

using port::ShaderCode;

constexpr uint32_t kSpirvMagic = 0x07230203;

TEST(PictureShaders, EachDeviceGetsTheFormItTakes) {
    const struct {
        SDL_GPUShaderFormat offered;
        SDL_GPUShaderFormat used;
        const char* entry;
    } cases[] = {
        {SDL_GPU_SHADERFORMAT_SPIRV, SDL_GPU_SHADERFORMAT_SPIRV, "main"},
        {SDL_GPU_SHADERFORMAT_SPIRV | SDL_GPU_SHADERFORMAT_DXIL, SDL_GPU_SHADERFORMAT_SPIRV, "main"},
        {SDL_GPU_SHADERFORMAT_MSL | SDL_GPU_SHADERFORMAT_METALLIB, SDL_GPU_SHADERFORMAT_MSL, "main0"},
        {SDL_GPU_SHADERFORMAT_MSL | SDL_GPU_SHADERFORMAT_SPIRV, SDL_GPU_SHADERFORMAT_MSL, "main0"},
    };
    for (const auto& c : cases) {
        for (const ShaderCode& code : {port::PictureVertexShader(c.offered), port::PictureFragmentShader(c.offered)}) {
            SCOPED_TRACE(testing::Message() << "offered " << c.offered);
            EXPECT_EQ(code.format, c.used);
            EXPECT_STREQ(code.entry, c.entry);
            ASSERT_NE(code.code, nullptr);
            ASSERT_GT(code.size, 16u);
            if (c.used == SDL_GPU_SHADERFORMAT_SPIRV) {
                // Whole words, aligned as the driver reads them.
                EXPECT_EQ(code.size % 4, 0u);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(code.code) % 4, 0u);
                uint32_t magic = 0;
                std::memcpy(&magic, code.code, 4);
                EXPECT_EQ(magic, kSpirvMagic);
            } else {
                const std::string text(reinterpret_cast<const char*>(code.code), code.size);
                EXPECT_EQ(text.find('\0'), std::string::npos);
                EXPECT_EQ(code.code[code.size], 0) << "MSL text is terminated";
            }
        }
    }
}

// SDL's Metal backend binds fragment sampler slot 0 as texture 0 with sampler 0, and
// uniform slot 0 as buffer 0.
TEST(PictureShaders, MetalTextUsesSdlsSlots) {
    const ShaderCode vertex = port::PictureVertexShader(SDL_GPU_SHADERFORMAT_MSL);
    const ShaderCode fragment = port::PictureFragmentShader(SDL_GPU_SHADERFORMAT_MSL);
    const std::string vertex_text(reinterpret_cast<const char*>(vertex.code), vertex.size);
    const std::string fragment_text(reinterpret_cast<const char*>(fragment.code), fragment.size);
    EXPECT_NE(vertex_text.find("vertex main0_out main0("), std::string::npos) << vertex_text;
    EXPECT_NE(vertex_text.find("[[vertex_id]]"), std::string::npos) << vertex_text;
    EXPECT_NE(fragment_text.find("fragment main0_out main0("), std::string::npos) << fragment_text;
    for (const char* slot : {"[[buffer(0)]]", "[[texture(0)]]", "[[sampler(0)]]"})
        EXPECT_NE(fragment_text.find(slot), std::string::npos) << slot << "\n" << fragment_text;
}

}  // namespace
