#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tests/board/video_scene.h"

namespace {

using korvex::Video;
using video_test::Scene;

// Everything the renderer reads drawn at random: bases anywhere in their 256 KB window (so also
// past graphics RAM), any scrolls, controls, offsets and layer mask, random tiles and a graphics
// region that may end early, and a sprite list of random length.
void Randomize(Scene& scene, std::mt19937& random, int state) {
    auto word = [&random] { return uint16_t(random()); };
    for (uint8_t& byte : scene.ram) byte = uint8_t(random());
    for (uint16_t& r : scene.regs_a) r = word();
    for (uint16_t& r : scene.regs_b) r = word();
    for (uint16_t& r : scene.outputs) r = word();
    scene.regs_b[24] = 0x3F;
    scene.video.BuildPalette();
    scene.video.layer_mask = random() % 4 == 0 ? random() : 15;

    for (uint8_t& byte : scene.objects) byte = uint8_t(random());
    // Mostly short lists; every eighth state keeps whatever end mark the bytes happen to hold.
    if (state % 8 != 0) {
        const size_t entries = random() % 160;
        scene.PutObjectWord(4 * entries + 1, 0x8000);
        for (size_t i = 0; i < entries; ++i) {
            scene.PutObjectWord(4 * i + 1, uint16_t(word() & 0x7FFF));
            scene.PutObjectWord(4 * i + 3, uint16_t(word() % 0xFF00));
        }
    }
    scene.video.LatchSprites(scene.objects);
}

std::vector<uint32_t> Draw(Scene& scene, int border, int line, bool general) {
    scene.video.border = border;
    std::vector<uint32_t> pixels(Video::kMaxWidth, 0xDEADBEEF);
    if (general) {
        scene.video.DrawLineGeneral(line, pixels.data());
    } else {
        scene.video.DrawLine(line, pixels.data());
    }
    return pixels;
}

TEST(VideoPaths, FixedPathEqualsGeneralPathAndBordersOnlyWidenThePicture) {
    std::mt19937 random(20240611);
    const uint64_t region_sizes[] = {0x900000, 0x800123, 0x10000};
    for (uint64_t size : region_sizes) {
        Scene scene(size);
        for (uint8_t& byte : scene.graphics) byte = uint8_t(random());
        for (int state = 0; state < 16; ++state) {
            Randomize(scene, random, state);
            const int border = int(random() % 65);
            for (int line = int(random() % 6); line < 224; line += 6) {
                const std::vector<uint32_t> fixed = Draw(scene, 0, line, false);
                ASSERT_EQ(fixed, Draw(scene, 0, line, true)) << "size " << size << " state " << state << " line " << line;
                for (int x = Video::kBaseWidth; x < Video::kMaxWidth; ++x) ASSERT_EQ(fixed[size_t(x)], 0xDEADBEEF);

                // With a border, pixel border + x shows what pixel x shows without one.
                const std::vector<uint32_t> wide = Draw(scene, border, line, false);
                ASSERT_TRUE(std::equal(fixed.begin(), fixed.begin() + Video::kBaseWidth, wide.begin() + border))
                    << "size " << size << " state " << state << " line " << line << " border " << border;
            }
        }
    }
}

// The board clamps the border it sets; the renderer never draws more than 512 pixels.
TEST(VideoPaths, BordersOutsideTheirRangeDrawAsTheNearestEnd) {
    std::mt19937 random(7);
    Scene scene;
    for (uint8_t& byte : scene.graphics) byte = uint8_t(random());
    Randomize(scene, random, 1);
    for (int line : {0, 117, 223}) {
        EXPECT_EQ(Draw(scene, 1000, line, false), Draw(scene, 64, line, false));
        EXPECT_EQ(Draw(scene, INT32_MAX, line, true), Draw(scene, 64, line, true));
        EXPECT_EQ(Draw(scene, -5, line, false), Draw(scene, 0, line, false));
        EXPECT_EQ(Draw(scene, INT32_MIN, line, true), Draw(scene, 0, line, true));
    }
}

}  // namespace
