/*
 * Tests the renderer's sprite latch. It checks which entry LatchSprites records as the last to
 * draw. It also checks that the latch copies the object bytes and output 2 at latch time, so later
 * changes to either do not reach the latched state.
 */
#include <gtest/gtest.h>

#include "tests/board/video_scene.h"

namespace {

using video_test::Scene;

struct Word {
    int entry;
    int word;
    uint16_t value;
};

// The list ends at the first entry whose word 1 has bit 15 set or whose word 3 is 0xFF00 or more.
TEST(VideoSpriteList, LatchFindsTheLastEntryToDraw) {
    struct Case {
        const char* name;
        std::vector<Word> words;
        // Four times the index of the last entry drawn: an end mark at entry 5 gives 16, none at
        // all gives 4092, and a mark at entry 0 gives -4.
        int32_t last;
    };
    const Case cases[] = {
        {"entry 0 ends by word 1", {{0, 1, 0x8000}}, -4},
        {"entry 0 ends by word 3", {{0, 3, 0xFF00}}, -4},
        {"word 3 0xFEFF is drawn", {{2, 3, 0xFEFF}, {3, 3, 0xFF00}}, 8},
        {"end mark with position bits", {{5, 1, 0x8123}}, 16},
        {"no end mark draws all", {{0, 3, 0x1234}}, 4092},
        {"only the last entry ends", {{1023, 1, 0xFFFF}}, 4088},
        {"the first mark counts", {{7, 3, 0xFFFF}, {3, 1, 0x8000}}, 8},
    };
    for (const Case& c : cases) {
        Scene scene;
        // Clears the end mark that the constructor's empty Sprites call put at entry 0.
        scene.objects.fill(0);
        for (const Word& w : c.words) scene.PutObjectWord(4 * size_t(w.entry) + size_t(w.word), w.value);
        scene.video.LatchSprites(scene.objects);
        EXPECT_EQ(scene.video.LastSprite(), c.last) << c.name;
    }
}

TEST(VideoSpriteList, LatchCopiesWordsInHostOrderAndHoldsThePriorityWord) {
    Scene scene;
    for (size_t i = 0; i < scene.objects.size(); ++i) scene.objects[i] = uint8_t(i * 7 + 3);
    scene.outputs[2] = 0xABCD;
    scene.video.LatchSprites(scene.objects);

    scene.outputs[2] = 0x1111;
    scene.objects.fill(0);
    EXPECT_EQ(scene.video.SpritePriority(), 0xABCD);
    for (int i = 0; i < korvex::Video::kSpriteWords; ++i) {
        // Word i is built big-endian from object bytes 2i and 2i + 1.
        const uint16_t expected = uint16_t(uint8_t(2 * i * 7 + 3) << 8 | uint8_t((2 * i + 1) * 7 + 3));
        ASSERT_EQ(scene.video.SpriteList()[i], expected) << i;
    }
}

}  // namespace
