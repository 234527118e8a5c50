#include <gtest/gtest.h>

#include <algorithm>

#include "tests/board/video_scene.h"

namespace {

using korvex::Video;
using video_test::Scene;

// Codes whose graphics do not overlap code 0 or each other: layer 1 0x10, layer 2 0x20, layer 3 0x10.
constexpr uint16_t kCode[4] = {0, 0x10, 0x20, 0x10};

// Transparent tile with one pixel of pen 1 at row 1, pixel 2.
void MarkedTile(Scene& scene, int layer) {
    scene.LayerTile(layer, kCode[layer], [](int f, int k) { return f == 1 && k == 2 ? 1 : 15; });
}

// Positions of every non-background pixel of a line.
std::vector<int> Marks(Scene const& scene, int line) {
    std::vector<int> xs;
    const std::vector<uint16_t> indices = scene.Indices(line);
    for (int x = 0; x < int(indices.size()); ++x)
        if (indices[x] != Video::kNoPixel) xs.push_back(x);
    return xs;
}

// Raw scroll registers, hand-computed cell offsets (tilemaps at 0, 0x4000, 0x8000) and where
// the marked pixel of that cell lands.
TEST(VideoLayer, CellsScrollsAndFlipsPlaceTilePixels) {
    struct Case {
        const char* name;
        int layer;
        uint16_t scroll_x, scroll_y;
        int border;
        uint32_t cell;
        uint16_t code, attributes;
        int line, x;
    };
    const Case cases[] = {
        {"layer 1: scroll 0 shows map x 64, raster 16", 1, 0, 0, 0, 1032, 0x10, 5, 1, 2},
        {"layer 1: odd column", 1, 0, 0, 0, 1160, 0x10, 5, 1, 10},
        {"layer 1: X flip", 1, 0, 0, 0, 1032, 0x10, 0x25, 1, 5},
        {"layer 1: Y flip", 1, 0, 0, 0, 1032, 0x10, 0x45, 6, 2},
        {"layer 1: row 33", 1, 0, 248, 0, 9220, 0x10, 5, 1, 2},
        {"layer 1: part of a tile off the left", 1, 0xFFFD, 0, 0, 1032, 0x10, 5, 1, 5},
        {"layer 1: the map wraps to column 0", 1, 440, 0, 0, 8, 0x10, 5, 1, 10},
        {"layer 1: border 64", 1, 0, 0, 64, 1032, 0x10, 5, 1, 66},
        {"layer 2: row 1 column 4", 2, 0, 0, 0, 0x4104, 0x20, 5, 1, 2},
        {"layer 2: X flip", 2, 0, 0, 0, 0x4104, 0x20, 0x25, 1, 13},
        {"layer 2: Y flip", 2, 0, 0, 0, 0x4104, 0x20, 0x45, 14, 2},
        {"layer 2: row 17", 2, 0, 256, 0, 0x5104, 0x20, 5, 1, 2},
        {"layer 3: row 0 column 2", 3, 0, 0xFFF0, 0, 0x8040, 0x10, 5, 1, 2},
        {"layer 3: X and Y flip", 3, 0, 0xFFF0, 0, 0x8040, 0x10, 0x65, 30, 29},
        {"layer 3: row 9", 3, 0, 272, 0, 0x8844, 0x10, 5, 1, 2},
        {"layer 3: code bits 14-15 ignored", 3, 0, 0xFFF0, 0, 0x8040, 0xC010, 5, 1, 2},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        MarkedTile(scene, c.layer);
        scene.video.border = c.border;
        scene.regs_a[2 * c.layer + 4] = c.scroll_x;
        scene.regs_a[2 * c.layer + 5] = c.scroll_y;
        scene.Word(c.cell, c.code);
        scene.Word(c.cell + 2, c.attributes);

        EXPECT_EQ(Marks(scene, c.line), std::vector<int>{c.x}) << c.name;
        const uint16_t index = scene.Indices(c.line)[size_t(c.x)];
        EXPECT_EQ(index, 512 * c.layer + 16 * 5 + 1) << c.name;
    }
}

TEST(VideoLayer, AdjacentLayerOneCellsShowTheTwoHalvesOfTheirRows) {
    Scene scene;
    scene.IdentityPalette();
    uint8_t left[8], right[8];
    std::fill(left, left + 8, 3);
    std::fill(right, right + 8, 4);
    for (int f = 0; f < 8; ++f) {
        scene.Row(video_test::kLayerTiles + 64 * 0x11 + 8 * f, 1, left);
        scene.Row(video_test::kLayerTiles + 64 * 0x11 + 8 * f + 4, 1, right);
    }
    scene.Scroll(1, 0, 0);
    scene.Cell(1, 0, 0, 0x11, 0);
    scene.Cell(1, 0, 1, 0x11, 0);
    const std::vector<uint16_t> indices = scene.Indices(0);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(indices[size_t(x)], 0x200 + (x < 8 ? 3 : 4)) << x;
}

// Row scroll adds a word of the table to layer 2's scroll X, line by line.
TEST(VideoLayer, RowScrollShiftsLayerTwoLines) {
    struct Case {
        const char* name;
        uint16_t video_control;
        uint16_t table_register;
        int line;
        int x;
    };
    const Case cases[] = {
        {"row scroll off", 0x0C, 0x9100, 1, 72},
        {"line 0 takes word 0", 0x0D, 0x9100, 0, 72},
        {"line 1 takes word 1", 0x0D, 0x9100, 1, 69},
        {"line 2 takes word 2", 0x0D, 0x9100, 2, 88},
        {"table past graphics RAM reads all ones", 0x0D, 0x93F8, 1, 73},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        scene.LayerTile(2, 0x20, [](int, int k) { return k == 8 ? 1 : 15; });
        scene.Cell(2, 0, 4, 0x20, 0);  // map x 64-79
        scene.regs_a[17] = c.video_control;
        scene.regs_a[4] = c.table_register;
        scene.regs_a[16] = 0x3F0;  // raster 16 reads word (0x3F0 + 16) AND 0x3FF = 0
        scene.Word(0x10000 + 2, 3);
        scene.Word(0x10000 + 4, 0xFFF0);
        EXPECT_EQ(Marks(scene, c.line), std::vector<int>{c.x}) << c.name;
    }
}

// A row that would run past the end of the graphics region is not drawn.
TEST(VideoLayer, RowsPastTheGraphicsRegionLeaveTheLineAlone) {
    struct Case {
        int layer;
        int column;          // tilemap column shown at picture x 0 / 8 with scroll 0
        uint64_t size;       // graphics region bytes
        int drawn_lines;     // first lines of the tile that still show
    };
    const Case cases[] = {
        {1, 0, 0x800400 + 8 * 4 + 7, 4},   // row 4 ends one byte past the region
        {1, 0, 0x800400 + 8 * 4 + 8, 5},
        {1, 1, 0x800400 + 8 * 4 + 8, 4},   // the odd half starts 4 bytes later
        {2, 0, 0x801000 + 8 * 10, 10},
        {3, 0, 0x802000 + 16 * 20, 20},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        scene.LayerTile(c.layer, kCode[c.layer], [](int, int) { return 1; });
        scene.Scroll(c.layer, 0, 0);
        scene.Cell(c.layer, 0, c.column, kCode[c.layer], 0);
        scene.graphics.resize(c.size);
        scene.Attach();
        const int x = c.column * video_test::kTileShapes[c.layer].size;
        for (int line = 0; line < video_test::kTileShapes[c.layer].size; ++line) {
            const bool shown = scene.Indices(line)[size_t(x)] != Video::kNoPixel;
            EXPECT_EQ(shown, line < c.drawn_lines) << "layer " << c.layer << " line " << line;
        }
    }
}

// Tilemap bases reach 256 KB; a map at 0x30000 or above reads as cells of all ones.
TEST(VideoLayer, TilemapsPastGraphicsRamReadAsAllOnes) {
    Scene outside(0x1080000);  // room for the tiles of code 0xFFFF on every layer
    Scene inside(0x1080000);
    for (Scene* scene : {&outside, &inside}) {
        for (size_t i = 0; i < scene->graphics.size(); ++i) scene->graphics[i] = uint8_t(i * 2654435761u >> 13);
        scene->GraphicsWritten();
    }
    for (int layer = 1; layer <= 3; ++layer) {
        for (uint16_t base_register : {0x9300, 0x9340, 0x93C0}) {
            for (Scene* scene : {&outside, &inside}) {
                std::fill(scene->ram.begin(), scene->ram.end(), 0);
                for (int n = 1; n <= 3; ++n) scene->regs_a[n] = uint16_t(0x9000 + 0x40 * (n - 1));
                scene->IdentityPalette();
            }
            outside.regs_a[layer] = base_register;
            inside.FillMap(layer, 0xFFFF, 0xFFFF);
            const std::vector<uint16_t> drawn = inside.Indices(0);
            ASSERT_NE(std::count(drawn.begin(), drawn.end(), Video::kNoPixel), std::ptrdiff_t(drawn.size()));
            for (int line : {0, 100, 223}) {
                ASSERT_EQ(outside.Line(line), inside.Line(line)) << "layer " << layer << " base " << base_register;
            }
        }
    }
}

}  // namespace
