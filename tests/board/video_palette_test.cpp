#include <gtest/gtest.h>

#include "tests/board/video_scene.h"

namespace {

using korvex::Video;
using video_test::kPaletteBase;
using video_test::Scene;

TEST(VideoPalette, ConvertsBrightnessAndComponents) {
    struct Case {
        uint16_t word;
        uint32_t colour;
    };
    const Case cases[] = {
        {0xFFFF, 0x00FFFFFF}, {0xF000, 0x00000000}, {0x0F00, 0x00000055},
        {0x8F80, 0x00005DAF}, {0x0FFF, 0x00555555}, {0xF00F, 0x00FF0000},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.regs_b[24] = 0x01;
        scene.Word(kPaletteBase, c.word);
        scene.video.BuildPalette();
        EXPECT_EQ(scene.video.Palette()[0], c.colour) << std::hex << c.word;
    }
}

// The page mask picks the pages copied; pages skipped before the first copied one take no
// room in graphics RAM, pages skipped after it do.
TEST(VideoPalette, PageMaskSelectsPagesAndTheirPlaceInRam) {
    struct Case {
        uint16_t mask;
        int source[6];  // word index after the base that each page starts from, -1 kept
    };
    const Case cases[] = {
        {0x00, {-1, -1, -1, -1, -1, -1}},
        {0x3F, {0, 512, 1024, 1536, 2048, 2560}},
        {0x06, {-1, 0, 512, -1, -1, -1}},
        {0x05, {0, -1, 1024, -1, -1, -1}},
        {0x20, {-1, -1, -1, -1, -1, 0}},
        {0x21, {0, -1, -1, -1, -1, 2560}},
    };
    for (const Case& c : cases) {
        Scene scene;
        for (int i = 0; i < Video::kPaletteEntries; ++i) scene.Word(kPaletteBase + 2 * i, 0xFFFF);
        scene.video.BuildPalette();  // every page white before the build under test
        for (int i = 0; i < Video::kPaletteEntries; ++i) scene.Word(kPaletteBase + 2 * i, uint16_t(0xF000 | i));
        scene.regs_b[24] = c.mask;
        scene.video.BuildPalette();
        for (int page = 0; page < 6; ++page) {
            for (int n : {0, 1, 511}) {
                const uint32_t colour = scene.video.Palette()[page * 512 + n];
                if (c.source[page] < 0) {
                    EXPECT_EQ(colour, 0x00FFFFFFu) << "mask " << c.mask << " page " << page;
                } else {
                    EXPECT_EQ(Scene::IndexOf(colour), c.source[page] + n) << "mask " << c.mask << " page " << page;
                }
            }
        }
    }
}

// Bases whose pages reach past graphics RAM read all ones there; the position wraps at 256 KB.
TEST(VideoPalette, BasesNearTheEndOfGraphicsRamReadSafely) {
    struct Case {
        uint16_t base_register;
        uint32_t page0_from;  // RAM offset of page 0's words
        uint32_t page1_from;
        uint32_t background;  // entry 0xBFF: page 5's last word
    };
    const Case cases[] = {
        {0x92FC, 0x2FC00, 0x30000, 0x00FFFFFF},  // page 0 is the last KB; everything after lies outside
        {0x93FC, 0x3FC00, 0x00000, 0x00000000},  // page 0 outside, page 1 wraps to the start
        {0x9300, 0x30000, 0x30400, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        Scene scene;
        for (uint32_t i = 0; i < 512; ++i) {
            scene.Word(0x2FC00 + 2 * i, uint16_t(0xF000 | i));
            scene.Word(0x00000 + 2 * i, uint16_t(0xF000 | (0x200 + i)));
        }
        scene.regs_a[5] = c.base_register;
        scene.video.BuildPalette();
        auto expected = [](uint32_t from, uint32_t n) -> uint32_t {
            if (from >= Video::kGraphicsRamBytes) return 0x00FFFFFF;
            return Video::Colour(uint16_t(0xF000 | (from == 0 ? 0x200 + n : n)));
        };
        for (uint32_t n : {0u, 511u}) {
            EXPECT_EQ(scene.video.Palette()[n], expected(c.page0_from, n)) << std::hex << c.base_register;
            EXPECT_EQ(scene.video.Palette()[512 + n], expected(c.page1_from, n)) << std::hex << c.base_register;
        }
        EXPECT_EQ(scene.video.Palette()[0xBFF], c.background) << std::hex << c.base_register;
    }
}

TEST(VideoPalette, ResetClearsCacheAndSpritesButKeepsMaskAndBorder) {
    Scene scene;
    scene.IdentityPalette();
    scene.outputs[2] = 0x1234;
    scene.Sprites({{1, 2, 3, 4}});
    scene.video.layer_mask = 5;
    scene.video.border = 32;

    scene.video.Reset();

    for (int i = 0; i < Video::kPaletteEntries; ++i) ASSERT_EQ(scene.video.Palette()[i], 0u) << i;
    for (int i = 0; i < Video::kSpriteWords; ++i) ASSERT_EQ(scene.video.SpriteList()[i], 0u) << i;
    EXPECT_EQ(scene.video.SpritePriority(), 0);
    EXPECT_EQ(scene.video.LastSprite(), -4);
    EXPECT_EQ(scene.video.layer_mask, 5u);
    EXPECT_EQ(scene.video.border, 32);
    // Every pixel is now black, background included, until the next build.
    for (uint32_t pixel : scene.Line(0)) ASSERT_EQ(pixel, 0u);
}

}  // namespace
