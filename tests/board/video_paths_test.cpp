#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "board/state_stream.h"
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
        scene.GraphicsWritten();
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

// The plain way of drawing a line, from the renderer's public steps: the slots back to front
// through the priority buffer (each ORs its bit where it draws), then the sprites with the
// line's masks, then the palette.
std::vector<uint32_t> BackToFront(Scene& scene, int border, int line) {
    scene.video.border = border;
    const int y = line + 16;
    const uint16_t layer_control = scene.regs_b[19], video_control = scene.regs_a[17];
    const Video::LinePlan plan = Video::Plan(layer_control, scene.video.SpritePriority());
    std::vector<uint16_t> indices(Video::kMaxWidth, Video::kNoPixel);
    std::vector<uint8_t> priority(Video::kMaxWidth, 0);
    for (int slot = 0; slot < 3; ++slot) {
        const int layer = plan.layers[slot];
        const bool shown = layer != 0 && (scene.video.layer_mask >> layer & 1) != 0 &&
                           (layer_control >> layer & 1) != 0 && (layer == 1 || (video_control >> layer & 1) != 0);
        if (shown) scene.video.DrawLayer(layer, y, indices.data(), priority.data(), uint8_t(1 << slot));
    }
    if ((scene.video.layer_mask & 1) != 0) scene.video.DrawSprites(y, indices.data(), priority.data(), plan.masks);
    std::vector<uint32_t> pixels(Video::kMaxWidth, 0xDEADBEEF);
    for (int x = 0; x < scene.Width(); ++x) pixels[size_t(x)] = scene.video.Palette()[indices[size_t(x)]];
    return pixels;
}

// Lines drawn front to back (each pixel from the frontmost slot that draws there, which alone
// decides a sprite's mask) show what the back-to-front order shows.
TEST(VideoPaths, LinesEqualTheSlotsDrawnBackToFront) {
    std::mt19937 random(99);
    Scene scene(0x900000);
    for (uint8_t& byte : scene.graphics) byte = uint8_t(random());
    scene.GraphicsWritten();
    for (int state = 0; state < 24; ++state) {
        Randomize(scene, random, state);
        // From state 12 on, half the pixels transparent, so that slots behind show through.
        if (state == 12) {
            for (size_t i = 0; i < scene.graphics.size(); i += 4) {
                const uint8_t clear = uint8_t(random());
                for (size_t p = 0; p < 4; ++p) scene.graphics[i + p] |= clear;
            }
            scene.GraphicsWritten();
        }
        const int border = state % 3 == 0 ? 0 : int(random() % 65);
        for (int line = int(random() % 4); line < 224; line += 4) {
            ASSERT_EQ(Draw(scene, border, line, false), BackToFront(scene, border, line))
                << "state " << state << " line " << line << " border " << border;
        }
    }
}

// A line follows every control that chooses its slots, also where the layer control stays as it
// was for the line before: the layer mask, the video control's bits that show layers 2 and 3, and
// the latched priority word.
TEST(VideoPaths, LinesFollowEveryControlThatChoosesTheirSlots) {
    std::mt19937 random(31);
    // Every tile code inside the region, half the pixels transparent: each slot shows somewhere.
    Scene scene(0x1000000);
    for (size_t i = 0; i < scene.graphics.size(); i += 4) {
        const uint8_t clear = uint8_t(random());
        for (size_t p = 0; p < 4; ++p) scene.graphics[i + p] = uint8_t(random() | clear);
    }
    scene.GraphicsWritten();
    Randomize(scene, random, 1);
    const uint16_t bases[5] = {0x9200, 0x9000, 0x9040, 0x9080, 0x9100};  // tilemaps inside graphics RAM
    std::copy(bases, bases + 5, scene.regs_a);
    scene.regs_a[17] = 0x0C;
    scene.regs_b[19] = video_test::LayerControl(0, 1, 2, 3);
    scene.video.layer_mask = 15;
    scene.outputs[2] = 0;
    scene.video.LatchSprites(scene.objects);
    auto picture = [&scene](const char* what) {
        std::vector<uint32_t> lines;
        for (int line = 0; line < 224; line += 8) {
            const std::vector<uint32_t> drawn = Draw(scene, 0, line, false);
            EXPECT_EQ(drawn, BackToFront(scene, 0, line)) << what << ", line " << line;
            lines.insert(lines.end(), drawn.begin(), drawn.end());
        }
        return lines;
    };
    std::vector<uint32_t> before = picture("first");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"layer 1 masked out", [&] { scene.video.layer_mask = 13; }},
        {"layer 1 back", [&] { scene.video.layer_mask = 15; }},
        {"layer 2 hidden by the video control", [&] { scene.regs_a[17] = 0x08; }},
        {"layer 3 hidden as well", [&] { scene.regs_a[17] = 0; }},
        {"layers shown again", [&] { scene.regs_a[17] = 0x0C; }},
        {"sprites behind every layer", [&] {
             scene.outputs[2] = 0x7770;
             scene.video.LatchSprites(scene.objects);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        std::vector<uint32_t> after = picture(what);
        EXPECT_NE(after, before) << what << " changes nothing on these lines";
        before = std::move(after);
    }
}

// The board clamps the border it sets; the renderer never draws more than 512 pixels.
TEST(VideoPaths, BordersOutsideTheirRangeDrawAsTheNearestEnd) {
    std::mt19937 random(7);
    Scene scene;
    for (uint8_t& byte : scene.graphics) byte = uint8_t(random());
    scene.GraphicsWritten();
    Randomize(scene, random, 1);
    for (int line : {0, 117, 223}) {
        EXPECT_EQ(Draw(scene, 1000, line, false), Draw(scene, 64, line, false));
        EXPECT_EQ(Draw(scene, INT32_MAX, line, true), Draw(scene, 64, line, true));
        EXPECT_EQ(Draw(scene, -5, line, false), Draw(scene, 0, line, false));
        EXPECT_EQ(Draw(scene, INT32_MIN, line, true), Draw(scene, 0, line, true));
    }
}


// Lines drawn with and without byte shuffles (and with them alone, where the widest vectors would
// be taken), pixels past the line's end untouched.
void ExpectPathsAgree(Scene& scene, int border, int first_line, int step, const char* what) {
    scene.video.border = border;
    for (int line = first_line; line < 224; line += step) {
        std::vector<uint32_t> shuffled(Video::kMaxWidth, 0xDEADBEEF), portable(Video::kMaxWidth, 0xDEADBEEF);
        std::vector<uint32_t> narrow(Video::kMaxWidth, 0xDEADBEEF);
        scene.video.DrawLine(line, shuffled.data());
        scene.video.DrawLinePortable(line, portable.data());
        scene.video.DrawLineShuffled(line, narrow.data());
        ASSERT_EQ(shuffled, portable) << what << " line " << line << " border " << border;
        ASSERT_EQ(narrow, portable) << what << " line " << line << " border " << border << " (shuffles alone)";
        for (int x = scene.Width(); x < Video::kMaxWidth; ++x) ASSERT_EQ(shuffled[size_t(x)], 0xDEADBEEF);
    }
}

// The vector path (colours looked up sixteen at a time from the palette cache's byte planes)
// shows what the portable one shows: random scenes, every border, partly transparent graphics,
// and palettes as a state load leaves them (any 32-bit value, no palette build) or a reset.
TEST(VideoPaths, VectorPathEqualsPortablePath) {
    std::mt19937 random(4242);
    Scene scene(0x900000);
    // Groups of random pens, every third with some pixels made transparent in all four planes.
    for (size_t i = 0; i < scene.graphics.size(); ++i) {
        scene.graphics[i] = uint8_t(random()) | (i / 4 % 3 == 0 ? uint8_t(0x5A >> (i / 4 % 5)) : uint8_t(0));
    }
    scene.GraphicsWritten();
    for (int state = 0; state < 24; ++state) {
        Randomize(scene, random, state);
        if (state % 4 == 3) {
            std::vector<uint8_t> bytes;
            StateStream saving(&bytes, true);
            scene.video.Serialize(saving);
            for (size_t i = 4; i < 4 + 4 * Video::kPaletteEntries; ++i) bytes[i] = uint8_t(random());
            StateStream loading(&bytes, false);
            scene.video.Serialize(loading);
            ASSERT_TRUE(loading.Ok());
        }
        ExpectPathsAgree(scene, state % 2 == 0 ? 0 : int(random() % 65), int(random() % 5), 5, "state");
        if (state % 4 == 3) {
            ASSERT_EQ(Draw(scene, 0, 100, false), BackToFront(scene, 0, 100));
        }
    }
    // A reset leaves every colour 0, also those of the layers now shown.
    scene.video.Reset();
    scene.regs_b[19] = video_test::LayerControl(0, 1, 2, 3);
    scene.regs_a[17] = 0x0C;
    scene.video.layer_mask = 15;
    ExpectPathsAgree(scene, 0, 0, 7, "after reset");
    std::vector<uint32_t> pixels(Video::kBaseWidth, 1);
    scene.video.DrawLine(50, pixels.data());
    EXPECT_EQ(pixels, std::vector<uint32_t>(Video::kBaseWidth, 0));
}

}  // namespace
