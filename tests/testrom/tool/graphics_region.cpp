#include "graphics_region.h"

#include "set_layout.h"
#include "tile_art.h"

namespace testrom {
namespace {

constexpr size_t kLayerTiles = 0x800000;

// One row of pens as bit planes: per 8 pixels four bytes, byte p holding bit p of each pen,
// the leftmost pixel in bit 7.
void EncodeRow(const PenTile& tile, int row, uint8_t* out) {
    for (int group = 0; group < tile.size / 8; ++group) {
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t byte = 0;
            for (int k = 0; k < 8; ++k) {
                if ((tile.at(group * 8 + k, row) >> plane) & 1) byte |= static_cast<uint8_t>(0x80 >> k);
            }
            out[group * 4 + plane] = byte;
        }
    }
}

void PlaceTile(std::vector<uint8_t>& region, size_t offset, size_t row_stride, const PenTile& tile) {
    for (int row = 0; row < tile.size; ++row) EncodeRow(tile, row, &region[offset + row * row_stride]);
}

void PlaceSprites(std::vector<uint8_t>& region) {
    PlaceTile(region, 0, 8, PenTile(16));
    for (int digit = 0; digit < 16; ++digit) PlaceTile(region, 128 * (1 + digit), 8, DigitSprite(digit));
    const int ball_codes[2][2] = {{0x20, 0x21}, {0x30, 0x31}};
    for (int qy = 0; qy < 2; ++qy) {
        for (int qx = 0; qx < 2; ++qx) PlaceTile(region, 128 * ball_codes[qy][qx], 8, BallQuarter(qx, qy));
    }
    PlaceTile(region, 128 * 0x40, 8, ArrowSprite());
    // Fighters: pose p from code 0x50 + 2p, two tiles a row, rows 16 codes apart.
    for (int pose = 0; pose < 3; ++pose) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                PlaceTile(region, 128 * (0x50 + 2 * pose + 16 * row + column), 8, FighterTile(pose, column, row));
        }
    }
}

void PlaceLayerTiles(std::vector<uint8_t>& region) {
    for (int code = 0; code < 0x80; ++code) {
        PenTile glyph = TextGlyph(static_cast<char>(code));
        PlaceTile(region, kLayerTiles + 64 * code, 8, glyph);      // even tile columns
        PlaceTile(region, kLayerTiles + 64 * code + 4, 8, glyph);  // odd tile columns
    }
    for (int kind = 0; kind < 16; ++kind) {
        PlaceTile(region, kLayerTiles + 128 * (0x100 + kind), 8, kind < 8 ? SmallPattern(kind) : PenTile(16));
    }
    for (int kind = 0; kind < 4; ++kind) PlaceTile(region, kLayerTiles + 512 * (0x50 + kind), 16, LargePattern(kind));
}

}  // namespace

std::vector<uint8_t> BuildGraphicsRegion() {
    std::vector<uint8_t> region(kGraphicsRegionSize, 0);
    PlaceSprites(region);
    PlaceLayerTiles(region);
    return region;
}

}  // namespace testrom
