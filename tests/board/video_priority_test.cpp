#include <gtest/gtest.h>

#include <string>

#include "tests/board/video_scene.h"

namespace {

using video_test::LayerControl;
using video_test::Scene;
using video_test::Source;

// Eight regions of 32 pixels: layer n is opaque in region k when bit n - 1 of k is set, so with
// slots A, B, C = layers 1, 2, 3 the priority buffer value in region k is k. A 16-tile-wide
// sprite covers all eight regions.
void BuildRegions(Scene& scene) {
    scene.IdentityPalette();
    // Pen 1 everywhere; code 0 keeps the constructor's transparent tile, so a cell with code 0 is
    // a hole in its layer.
    scene.LayerTile(1, 0x10, [](int, int) { return 1; });
    scene.LayerTile(2, 0x20, [](int, int) { return 1; });
    scene.LayerTile(3, 0x10, [](int, int) { return 1; });
    for (int k = 0; k < 8; ++k) {
        for (int row = 0; row < 64; ++row) {
            // Layer tiles are 8, 16 and 32 pixels wide for layers 1, 2 and 3, so region k spans
            // four layer-1 columns, two layer-2 columns and one layer-3 column; k = 5 puts code
            // 0x10 in layer 1 columns 20-23 and layer 3 column 5, and code 0 in layer 2 columns
            // 10-11.
            for (int c = 0; c < 4; ++c) scene.Cell(1, row, 4 * k + c, (k & 1) != 0 ? 0x10 : 0, 0);
            for (int c = 0; c < 2; ++c) scene.Cell(2, row, 2 * k + c, (k & 2) != 0 ? 0x20 : 0, 0);
            scene.Cell(3, row, k, (k & 4) != 0 ? 0x10 : 0, 0);
        }
    }
    for (uint32_t tile = 0x40; tile < 0x50; ++tile) scene.SpriteTile(tile, [](int, int) { return 2; });
}

// What each region shows; every pixel of a region must agree.
std::string Regions(Scene const& scene) {
    const std::vector<uint16_t> indices = scene.Indices(0);
    std::string seen;
    for (int k = 0; k < 8; ++k) {
        const char first = Source(indices[size_t(32 * k)]);
        for (int x = 32 * k; x < 32 * k + 32; ++x) {
            // Any pixel unlike the region's first yields a message, which never equals an
            // eight-character expected string, so the case fails and names the region.
            if (Source(indices[size_t(x)]) != first) return "region " + std::to_string(k) + " is mixed";
        }
        seen += first;
    }
    return seen;
}

TEST(VideoPriority, LayerOrderMasksAndSpritePriorities) {
    // layer_control goes to block B register 19, video_control to block A register 17,
    // priority_word to output 2, and layer_mask straight into the renderer.
    struct Case {
        const char* name;
        uint16_t layer_control;
        uint16_t video_control;
        uint16_t priority_word;
        uint32_t layer_mask;
        int sprite_priority;  // -1: no sprite
        const char* expected;  // per region: '.' background, 'S' sprite, '1'-'3' layer
    };
    // Reading a row: in "rising 1 2 3: sprite 2", SS223333 puts the sprite over empty region 0 and
    // layer-1-only region 1, but behind every region where layer 2 or 3 is opaque.
    const Case cases[] = {
        {"slot C in front of B in front of A", LayerControl(0, 1, 2, 3), 0x0C, 0, 15, -1, ".1223333"},
        {"slots 3 2 1", LayerControl(3, 2, 1, 0), 0x0C, 0, 15, -1, ".1213121"},
        {"layer mask 0", LayerControl(0, 1, 2, 3), 0x0C, 0, 0, 4, "........"},
        {"layer mask without sprites", LayerControl(0, 1, 2, 3), 0x0C, 0, 0x0E, 4, ".1223333"},
        {"layer mask without layer 2", LayerControl(0, 1, 2, 3), 0x0C, 0, 0x0B, -1, ".1.13333"},
        {"video control bit 2 hides layer 2", LayerControl(0, 1, 2, 3), 0x08, 0, 15, -1, ".1.13333"},
        {"layer 1 has no video control bit", LayerControl(0, 1, 2, 3), 0x00, 0, 15, -1, ".1.1.1.1"},
        {"layer control bit 3 hides layer 3", LayerControl(0, 1, 2, 3, 0x06), 0x0C, 0, 15, -1, ".122.122"},
        {"equal priorities 7: sprite 1 only over nothing", LayerControl(0, 1, 2, 3), 0x0C, 0x7770, 15, 1, "S1223333"},
        {"equal priorities 7: sprite 7", LayerControl(0, 1, 2, 3), 0x0C, 0x7770, 15, 7, "S1223333"},
        {"priority 0 sprite is never seen", LayerControl(0, 1, 2, 3), 0x0C, 0x7770, 15, 0, ".1223333"},
        {"rising 1 2 3: sprite 2", LayerControl(0, 1, 2, 3), 0x0C, 0x3210, 15, 2, "SS223333"},
        {"rising 1 2 3: sprite 3", LayerControl(0, 1, 2, 3), 0x0C, 0x3210, 15, 3, "SSSS3333"},
        {"rising 1 2 3: sprite 4 over all", LayerControl(0, 1, 2, 3), 0x0C, 0x3210, 15, 4, "SSSSSSSS"},
        {"A above C, B above C: sprite 2", LayerControl(0, 1, 2, 3), 0x0C, 0x1520, 15, 2, "S122SSSS"},
        {"A above C, B above C: sprite 3", LayerControl(0, 1, 2, 3), 0x0C, 0x1520, 15, 3, "SS22SSSS"},
        {"A above B: sprite 3", LayerControl(0, 1, 2, 3), 0x0C, 0x7150, 15, 3, "S1SS3333"},
        {"A above B: sprite 6", LayerControl(0, 1, 2, 3), 0x0C, 0x7150, 15, 6, "SSSS3333"},
        {"all slots 0 draw no layer", LayerControl(0, 0, 0, 0), 0x0C, 0x0007, 15, 1, "SSSSSSSS"},
        {"all slots 0, sprite 0", LayerControl(0, 0, 0, 0), 0x0C, 0x0007, 15, 0, "........"},
        {"one layer in three slots", LayerControl(0, 2, 2, 2), 0x0C, 0x0300, 15, 2, "SS22SS22"},
        {"one layer in three slots: sprite 4", LayerControl(0, 2, 2, 2), 0x0C, 0x0300, 15, 4, "SSSSSSSS"},
        {"sprites in slot 1", LayerControl(1, 0, 2, 3), 0x0C, 0x3210, 15, 2, "SS223333"},
        {"no sprite slot: first three", LayerControl(1, 2, 3, 3), 0x0C, 0x3210, 15, 3, "SSSS3333"},
    };
    for (const Case& c : cases) {
        Scene scene;
        BuildRegions(scene);
        scene.regs_b[19] = c.layer_control;
        scene.regs_a[17] = c.video_control;
        scene.video.layer_mask = c.layer_mask;
        // Set before Sprites, because the latch takes its own copy of output 2.
        scene.outputs[2] = c.priority_word;
        if (c.sprite_priority >= 0) {
            // One entry at X 0, Y 0, tile code 0x40, attributes 0x0F00; the priority fills bits
            // 13-15 of the X word, so 7 gives 0xE000.
            scene.Sprites({{uint16_t(c.sprite_priority << 13), 0, 0x40, 0x0F00}});
        } else {
            // An empty list still gets an end mark at entry 0, so no sprite is drawn.
            scene.Sprites({});
        }
        EXPECT_EQ(Regions(scene), c.expected) << c.name;
    }
}

}  // namespace
