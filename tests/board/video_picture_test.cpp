#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "board/png_writer.h"
#include "common/png_reader.h"
#include "tests/board/video_scene.h"

namespace {

using test_png::Png;
using test_png::ReadPng;
using korvex::Video;
using video_test::LayerControl;
using video_test::Scene;

std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

TEST(VideoPicture, PngHoldsTheRowsAsRgbWithValidChunks) {
    // 3 x 2 pixels, rows 5 apart; the top byte and the pixels between rows are not written.
    const std::vector<uint32_t> pixels = {0x00112233, 0xFF445566, 0x00778899, 1, 1,
                                          0x00ABCDEF, 0x00000000, 0x00FFFFFF, 1, 1};
    const std::string path = TempPath("video_small.png");
    std::string message;
    ASSERT_TRUE(korvex::WritePng(path, pixels.data(), 3, 2, 5, message)) << message;
    Png png;
    std::string error;
    ASSERT_TRUE(ReadPng(path, png, error)) << error;
    EXPECT_EQ(png.header, (std::vector<uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
    EXPECT_EQ(png.raw, (std::vector<uint8_t>{0, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77,
                                             0, 0xEF, 0xCD, 0xAB, 0, 0, 0, 0xFF, 0xFF, 0xFF}));
    std::remove(path.c_str());
}

TEST(VideoPicture, PngOfAFullPictureHasRowsOf1153Bytes) {
    const std::vector<uint32_t> pixels(384 * 224, 0x00204080);
    const std::string path = TempPath("video_full.png");
    std::string message;
    ASSERT_TRUE(korvex::WritePng(path, pixels.data(), 384, 224, 384, message)) << message;
    Png png;
    std::string error;
    ASSERT_TRUE(ReadPng(path, png, error)) << error;
    EXPECT_EQ(png.raw.size(), 224u * 1153u);
    EXPECT_EQ(png.pixels, pixels);
    std::remove(path.c_str());
}

TEST(VideoPicture, PngFailuresReturnFalseWithAMessage) {
    const uint32_t pixel = 0;
    struct Case {
        std::string path;
        int width, height, pitch;
    };
    const Case cases[] = {
        {TempPath("no_such_folder/x.png"), 1, 1, 1},
        {TempPath("video_empty.png"), 0, 1, 1},
        {TempPath("video_empty.png"), 1, 0, 1},
        {TempPath("video_empty.png"), 2, 1, 1},
    };
    for (const Case& c : cases) {
        std::string message;
        EXPECT_FALSE(korvex::WritePng(c.path, &pixel, c.width, c.height, c.pitch, message)) << c.path;
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
}

uint16_t Rgb(int r, int g, int b) { return uint16_t(0xF000 | std::min(r, 15) << 8 | std::min(g, 15) << 4 | std::min(b, 15)); }

// A scene using all three layers, row scroll and sprites of several priorities, built from
// fixed formulas so that it draws the same on every machine.
void BuildShowcase(Scene& scene) {
    auto colour = [&scene](int entry, uint16_t word) { scene.Word(video_test::kPaletteBase + 2 * entry, word); };
    colour(Video::kNoPixel, Rgb(1, 1, 3));
    for (int pen = 0; pen < 15; ++pen) {
        colour(0x600 + pen, Rgb(2 + pen / 3, 1 + pen / 4, 6 + pen / 2));       // layer 3: dusk
        colour(0x610 + pen, Rgb(5 + pen / 2, 2 + pen / 5, 3 + pen / 3));       // layer 3: ember
        colour(0x400 + pen, Rgb(0, 4 + pen, 8 + pen / 2));                     // layer 2: teal rings
        colour(0x000 + pen, Rgb(15 - pen / 2, 3 + pen, 2));                    // sprites: red ball
        colour(0x010 + pen, Rgb(2, 4 + pen / 2, 15 - pen / 3));                // sprites: blue ball
        colour(0x020 + pen, Rgb(15, 15 - pen / 2, 4 + pen));                   // sprites: star
    }
    colour(0x201, Rgb(15, 15, 15));
    colour(0x202, Rgb(15, 12, 4));
    colour(0x203, Rgb(3, 2, 2));
    scene.video.BuildPalette();

    // Layer 3: diagonal stripes in a checkerboard of two palettes with holes.
    scene.LayerTile(3, 0x10, [](int f, int k) { return (f + k) / 4 % 15; });
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 13; ++c)
            scene.Cell(3, r, c, (r + c) % 5 == 4 ? 0 : 0x10, uint16_t((r + c) % 2 | (c % 2) << 5));
    // Layer 2: rings, with a triangle-wave row scroll.
    scene.LayerTile(2, 0x20, [](int f, int k) {
        const int d = (2 * f - 15) * (2 * f - 15) + (2 * k - 15) * (2 * k - 15);
        return d > 225 ? 15 : d / 32 % 8;
    });
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 25; ++c)
            if ((3 * r + c) % 4 == 0) scene.Cell(2, r, c, 0x20, 0);
    scene.regs_a[17] = 0x0D;
    scene.regs_a[16] = 0x3F0;
    for (int i = 0; i < 224; ++i) scene.Word(0x10000 + 2 * uint32_t(i), uint16_t(i % 32 < 16 ? i % 16 : 16 - i % 16));
    // Layer 1: a frame round the picture and a checkered ribbon.
    scene.LayerTile(1, 0x10, [](int f, int k) { return f == 0 || f == 7 || k == 0 || k == 7 ? 3 : 2; });
    scene.LayerTile(1, 0x11, [](int f, int k) { return (f / 2 + k / 2) % 2 == 0 ? 1 : 15; });
    for (int c = 0; c < 48; ++c) {
        scene.Cell(1, 0, c, 0x10, 0);
        scene.Cell(1, 27, c, 0x10, 0);
    }
    for (int r = 0; r < 28; ++r) {
        scene.Cell(1, r, 0, 0x10, 0);
        scene.Cell(1, r, 47, 0x10, 0);
    }
    for (int c = 8; c < 40; ++c) scene.Cell(1, 13, c, 0x11, 0);

    // Sprites: a 64 x 64 ball as a 4 x 4 block of tiles 0x100-0x133, and a one-tile star.
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            scene.SpriteTile(uint32_t(0x100 + 16 * j + i), [i, j](int f, int k) {
                const int x = 16 * i + k - 32, y = 16 * j + f - 32;
                const int d = x * x + y * y;
                return d >= 900 ? 15 : (d + 2 * x + 3 * y + 200) / 110 % 15;
            });
        }
    }
    scene.SpriteTile(0x50, [](int f, int k) {
        const int x = 2 * k - 15, y = 2 * f - 15;
        return x * y > 20 || x * y < -20 || x * x + y * y > 200 ? 15 : (x * x + y * y) / 16;
    });
    // Slots A, B, C = layers 3, 2, 1 with priorities 1, 2, 3: sprite priority 1 lies behind
    // every layer, 2 in front of layer 3 only, 4 and above in front of all.
    scene.regs_b[19] = LayerControl(0, 3, 2, 1);
    scene.outputs[2] = 0x1230;
    std::vector<std::array<uint16_t, 4>> sprites = {
        {uint16_t(7 << 13 | 48), 110, 0x100, 0x3300},
        {uint16_t(2 << 13 | 160), 50, 0x100, 0x3301},
        {uint16_t(1 << 13 | 270), 120, 0x100, 0x3320},
    };
    for (int s = 0; s < 10; ++s)
        sprites.push_back({uint16_t(4 << 13 | (20 + 37 * s)), uint16_t(12 + (s * 53) % 190), 0x50, 0x0002});
    scene.Sprites(sprites);
}

// The showcase drawn and kept as a picture; it must match the reference picture checked in.
TEST(VideoPicture, ShowcaseMatchesTheReferencePicture) {
    Scene scene;
    BuildShowcase(scene);
    const std::vector<uint32_t> frame = scene.Frame();
    const std::string path = TempPath("video_showcase.png");
    std::string message;
    ASSERT_TRUE(korvex::WritePng(path, frame.data(), Video::kBaseWidth, 224, Video::kBaseWidth, message)) << message;

    Png drawn, reference;
    std::string error;
    ASSERT_TRUE(ReadPng(path, drawn, error)) << error;
    EXPECT_EQ(drawn.pixels, frame);
    ASSERT_TRUE(ReadPng(std::string(VTRL_TEST_DATA) + "/video/showcase.png", reference, error)) << error;
    EXPECT_EQ(reference.width, 384u);
    EXPECT_EQ(reference.height, 224u);
    EXPECT_TRUE(reference.pixels == frame) << "the picture differs from the reference; it was written to " << path;
}

}  // namespace
