#include <gtest/gtest.h>

#include "tests/board/video_scene.h"

namespace {

using korvex::Video;
using video_test::Scene;

// Pen of pixel k of row f of the position tile: distinct along the row and from row to row.
int PositionPen(int f, int k) { return (k + f) % 15; }

// Sprite tiles that name themselves: pixels 0-11 carry the tile number's bits, 12-15 the row's.
int IdPen(uint32_t tile, int f, int k) { return k < 12 ? int(tile >> k & 1) : f >> (k - 12) & 1; }

struct Seen {
    uint32_t tile;
    int row;
    bool operator==(Seen const&) const = default;
};

// Reads an identity tile placed at x; `flipped` reads its pixels right to left.
Seen ReadId(std::vector<uint16_t> const& indices, int x, bool flipped) {
    Seen seen{0, 0};
    for (int k = 0; k < 16; ++k) {
        const int pen = indices[size_t(x + (flipped ? 15 - k : k))] & 15;
        if (k < 12) seen.tile |= uint32_t(pen) << k;
        else seen.row |= pen << (k - 12);
    }
    return seen;
}

constexpr int kNotDrawn = -1000;

TEST(VideoSprite, PositionsOffsetsAndEdges) {
    struct Case {
        const char* name;
        uint16_t x_word, y_word, attributes;
        uint16_t x_offset, y_offset;
        int line;
        int left;  // where pixel 0 lands; kNotDrawn for none
        int row;
    };
    const Case cases[] = {
        {"at the origin", 0x2000, 0, 0, 0, 0, 0, 0, 0},
        {"priority bits leave X alone", 0xE000 | 40, 0, 0, 0, 0, 0, 40, 0},
        {"X - xo = -14 shows two pixels", 0x23F2, 0, 0, 0, 0, 0, -14, 0},
        {"X - xo = -16 is not drawn", 0x23F0, 0, 0, 0, 0, 0, kNotDrawn, 0},
        {"right edge", 0x2000 | 368, 0, 0, 0, 0, 0, 368, 0},
        {"cut at the right edge", 0x2000 | 375, 0, 0, 0, 0, 0, 375, 0},
        {"offsets taken off without bit 7", 0x2000 | 150, 10, 0, 100, 4, 6, 50, 0},
        {"offsets kept with bit 7", 0x2000 | 150, 10, 0x80, 100, 4, 10, 150, 0},
        {"Y wraps above the top", 0x2000, 0x3FF, 0, 0, 0, 0, 0, 1},
        {"Y code bits leave Y alone", 0x2000, 0x2000 | 3, 0, 0, 0, 5, 0, 2},
        {"Y flip", 0x2000, 0, 0x40, 0, 0, 3, 0, 12},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        scene.SpriteTile(1, PositionPen);
        scene.SpriteTile(0x10010, PositionPen);  // code bit 16 comes from Y bit 13
        scene.outputs[4] = c.x_offset;
        scene.outputs[5] = c.y_offset;
        const uint16_t code = (c.y_word & 0x6000) != 0 ? 0x0010 : 1;
        scene.Sprites({{c.x_word, c.y_word, code, c.attributes}});
        const std::vector<uint16_t> indices = scene.Indices(c.line);
        for (int x = 0; x < Video::kBaseWidth; ++x) {
            const int k = x - c.left;
            const bool covered = k >= 0 && k < 16;
            const uint16_t expected = covered ? uint16_t(PositionPen(c.row, k)) : Video::kNoPixel;
            ASSERT_EQ(indices[size_t(x)], expected) << c.name << " x " << x;
        }
    }
}

// A 3 x 2 block with code 0x1E: without flips columns wrap within the code's 16 tiles.
TEST(VideoSprite, BlockTilesAndFlips) {
    struct Case {
        const char* name;
        uint16_t attributes;
        uint32_t tiles[2][3];  // tile seen at block row, column (as placed on screen)
        bool flipped;
        bool rows_flipped;
    };
    const Case cases[] = {
        {"no flip", 0x1200, {{0x1E, 0x1F, 0x10}, {0x2E, 0x2F, 0x20}}, false, false},
        {"X flip", 0x1220, {{0x20, 0x1F, 0x1E}, {0x30, 0x2F, 0x2E}}, true, false},
        {"Y flip", 0x1240, {{0x2E, 0x2F, 0x30}, {0x1E, 0x1F, 0x20}}, false, true},
        {"both flips", 0x1260, {{0x30, 0x2F, 0x2E}, {0x20, 0x1F, 0x1E}}, true, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        for (uint32_t tile = 0x10; tile < 0x40; ++tile)
            scene.SpriteTile(tile, [tile](int f, int k) { return IdPen(tile, f, k); });
        scene.Sprites({{0x2000, 0, 0x1E, c.attributes}});
        for (int j = 0; j < 2; ++j) {
            for (int f : {0, 5, 15}) {
                const std::vector<uint16_t> indices = scene.Indices(16 * j + f);
                for (int i = 0; i < 3; ++i) {
                    const Seen expected{c.tiles[j][i], c.rows_flipped ? 15 - f : f};
                    EXPECT_EQ(ReadId(indices, 16 * i, c.flipped), expected)
                        << c.name << " block row " << j << " column " << i << " line " << f;
                }
            }
        }
        EXPECT_EQ(scene.Indices(32)[0], Video::kNoPixel) << c.name;
    }
}

// Entries nearer the end of the list lie in front; a priority-0 sprite shows nothing but still
// covers the sprites behind it.
TEST(VideoSprite, ListOrderAndCovering) {
    struct Case {
        const char* name;
        uint16_t front_x_word;  // entry 1: priority in bits 13-15
        uint16_t front_tile;
        char expected[4];  // at x 0, 4, 8, 12: '.', 'b' behind (entry 0), 'f' front (entry 1)
    };
    const Case cases[] = {
        {"front entry wins", 0x2000, 2, {'f', 'f', 'f', 'f'}},
        {"priority 0 covers without showing", 0x0000, 2, {'.', '.', '.', '.'}},
        {"transparent pixels let the one behind show", 0x2000, 3, {'f', 'b', 'f', 'b'}},
        {"priority 0, transparent pixels", 0x0000, 3, {'.', 'b', '.', 'b'}},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.IdentityPalette();
        scene.SpriteTile(2, [](int, int) { return 1; });
        scene.SpriteTile(3, [](int, int k) { return k / 4 % 2 == 0 ? 2 : 15; });
        scene.Sprites({{0x2000, 0, 2, 0x0001}, {c.front_x_word, 0, c.front_tile, 0x0002}});
        const std::vector<uint16_t> indices = scene.Indices(0);
        for (int n = 0; n < 4; ++n) {
            const uint16_t index = indices[size_t(4 * n)];
            const char seen = index == Video::kNoPixel ? '.' : index < 0x20 ? 'b' : 'f';
            EXPECT_EQ(seen, c.expected[n]) << c.name << " x " << 4 * n;
        }
    }
}

TEST(VideoSprite, TileRowsPastTheGraphicsRegionAreNotDrawn) {
    Scene scene;
    scene.IdentityPalette();
    scene.SpriteTile(5, [](int, int) { return 1; });
    scene.Sprites({{0x2000, 0, 5, 0}, {0, 0, 0x3FFF, 0x0F00}});  // and a block reaching far past the end
    scene.graphics.resize(128 * 5 + 8 * 6);  // rows 0-5 of tile 5 fit
    scene.Attach();
    for (int line = 0; line < 16; ++line) EXPECT_EQ(scene.Indices(line)[0] == 1, line < 6) << line;
}

}  // namespace
