#include <gtest/gtest.h>

#include <cstring>

#include "board/state_stream.h"
#include "tests/board/video_scene.h"

namespace {

using korvex::Video;
using video_test::Scene;

constexpr size_t kChunkBytes = 20490;
constexpr size_t kSpritesAt = 12292;
constexpr size_t kPriorityAt = 20484;
constexpr size_t kLastAt = 20486;

// A scene with a built palette and a latched list of four entries.
void Populate(Scene& scene) {
    scene.IdentityPalette();
    scene.outputs[2] = 0x7531;
    scene.Sprites({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
}

std::vector<uint8_t> Save(Video& video) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    video.Serialize(stream);
    return bytes;
}

bool Load(Video& video, std::vector<uint8_t> bytes) {
    StateStream stream(&bytes, false);
    video.Serialize(stream);
    return stream.Ok();
}

TEST(VideoState, ChunkLayout) {
    Scene scene;
    Populate(scene);
    const std::vector<uint8_t> bytes = Save(scene.video);
    ASSERT_EQ(bytes.size(), kChunkBytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x45, 0x44, 0x49, 0x56}));
    uint32_t colour = 0;
    std::memcpy(&colour, &bytes[4 + 4 * 0x123], 4);
    EXPECT_EQ(colour, Video::Colour(0xF123));
    EXPECT_EQ(bytes[kSpritesAt + 2 * 5], 6);  // entry 1 word 1, little-endian
    EXPECT_EQ(bytes[kSpritesAt + 2 * 5 + 1], 0);
    EXPECT_EQ(bytes[kPriorityAt], 0x31);
    EXPECT_EQ(bytes[kPriorityAt + 1], 0x75);
    int32_t last = 0;
    std::memcpy(&last, &bytes[kLastAt], 4);
    EXPECT_EQ(last, 12);
}

// A load restores the colours as saved, without a palette build, also after a reset.
TEST(VideoState, LoadAfterResetGivesBackTheSavedState) {
    Scene scene;
    Populate(scene);
    const std::vector<uint8_t> saved = Save(scene.video);
    scene.video.Reset();
    for (int i = 0; i < Video::kPaletteEntries; ++i) scene.Word(video_test::kPaletteBase + 2 * i, 0);

    ASSERT_TRUE(Load(scene.video, saved));
    EXPECT_EQ(Save(scene.video), saved);
    EXPECT_EQ(scene.video.Palette()[0xBFF], Video::Colour(0xFBFF));
    EXPECT_EQ(scene.video.LastSprite(), 12);
}

// Too few bytes clear ok and leave the field that did not fit (and the unread ones) as they were.
TEST(VideoState, ShortOrWrongChunksClearOk) {
    struct Case {
        const char* name;
        size_t keep;  // bytes of the saved chunk offered to the load
        bool palette_loaded, sprites_loaded, priority_loaded, last_loaded;
    };
    const Case cases[] = {
        {"three bytes", 3, false, false, false, false},
        {"cut in the palette", 4 + 100, false, false, false, false},
        {"cut in the sprite list", kSpritesAt + 10, true, false, false, false},
        {"cut in the priority word", kPriorityAt + 1, true, true, false, false},
        {"cut in the last index", kLastAt + 2, true, true, true, false},
    };
    for (const Case& c : cases) {
        Scene source;
        Populate(source);
        std::vector<uint8_t> bytes = Save(source.video);
        bytes.resize(c.keep);

        Scene target;
        target.video.Reset();
        EXPECT_FALSE(Load(target.video, bytes)) << c.name;
        EXPECT_EQ(target.video.Palette()[0xBFF] != 0, c.palette_loaded) << c.name;
        EXPECT_EQ(target.video.SpriteList()[0] == 1, c.sprites_loaded) << c.name;
        EXPECT_EQ(target.video.SpritePriority() == 0x7531, c.priority_loaded) << c.name;
        EXPECT_EQ(target.video.LastSprite() == 12, c.last_loaded) << c.name;
    }

    Scene scene;
    std::vector<uint8_t> bytes = Save(scene.video);
    bytes[0] ^= 1;
    EXPECT_FALSE(Load(scene.video, bytes)) << "wrong tag";
}

// An index that cannot name an entry is taken again from the loaded list's end mark.
TEST(VideoState, DamagedLastIndexIsCorrectedFromTheList) {
    struct Case {
        int32_t stored;
        int32_t loaded;
    };
    const Case cases[] = {
        {4093, 12}, {5000, 12}, {4096, 12}, {-8, 12}, {2, 12}, {-1, 12}, {INT32_MIN, 12},
        {4, 4}, {-4, -4}, {4092, 4092},  // valid indices are kept as saved
    };
    for (const Case& c : cases) {
        Scene scene;
        Populate(scene);
        std::vector<uint8_t> bytes = Save(scene.video);
        std::memcpy(&bytes[kLastAt], &c.stored, 4);
        EXPECT_TRUE(Load(scene.video, bytes)) << c.stored;
        EXPECT_EQ(scene.video.LastSprite(), c.loaded) << c.stored;
        std::vector<uint32_t> pixels(Video::kMaxWidth);
        for (int y = 0; y < 224; ++y) scene.video.DrawLine(y, pixels.data());  // stays inside the list
    }
}

}  // namespace
