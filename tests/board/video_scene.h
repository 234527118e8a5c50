#pragma once
// Hand-built video scenes: graphics RAM, registers, object RAM and a graphics region that the
// renderer reads in place, with helpers to place tiles, cells and sprites.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/video.h"

namespace video_test {

constexpr uint64_t kLayerTiles = 0x800000;
constexpr uint32_t kPaletteBase = 0x14000;  // block A register 5 = 0x9140

// Tile size, graphics bytes per code, groups per row and row stride of layers 1-3.
struct LayerTileShape {
    int size;
    uint64_t code_bytes;
    int groups;
    uint64_t row_stride;
};
constexpr LayerTileShape kTileShapes[4] = {{}, {8, 64, 1, 8}, {16, 128, 2, 8}, {32, 512, 4, 16}};

// Layer control with slots s0-s3 (bits 6-13) and layers 1-3 enabled.
constexpr uint16_t LayerControl(int s0, int s1, int s2, int s3, uint16_t enables = 0x0E) {
    return uint16_t(enables | s0 << 6 | s1 << 8 | s2 << 10 | s3 << 12);
}

struct Scene {
    std::vector<uint8_t> graphics;
    std::vector<uint8_t> ram = std::vector<uint8_t>(korvex::Video::kGraphicsRamBytes);
    uint16_t regs_a[32] = {};
    uint16_t regs_b[32] = {};
    uint16_t outputs[6] = {};
    std::array<uint8_t, korvex::Video::kObjectBankBytes> objects{};
    korvex::Video video;

    // Board reset bases, every layer shown in slots A, B, C = 1, 2, 3, scrolls that put map
    // pixel (0, 0) at picture pixel 0 of picture line 0, and code 0 transparent everywhere.
    explicit Scene(uint64_t graphics_bytes = 0x900000) : graphics(graphics_bytes) {
        const uint16_t bases[5] = {0x9200, 0x9000, 0x9040, 0x9080, 0x9100};
        for (int i = 0; i < 5; ++i) regs_a[i] = bases[i];
        regs_a[5] = 0x9140;
        for (int layer = 1; layer <= 3; ++layer) Scroll(layer, 0, 0);
        regs_a[17] = 0x0C;
        regs_b[19] = LayerControl(0, 1, 2, 3);
        regs_b[24] = 0x3F;
        Attach();
        for (int layer = 1; layer <= 3; ++layer) LayerTile(layer, 0, [](int, int) { return 15; });
        SpriteTile(0, [](int, int) { return 15; });
        Sprites({});
    }
    Scene(Scene const&) = delete;
    Scene& operator=(Scene const&) = delete;

    void Attach() { video.Attach(graphics.data(), graphics.size(), ram.data(), regs_a, regs_b, outputs); }
    // Graphics written in place, not through Row.
    void GraphicsWritten() { video.GraphicsChanged(0, graphics.size()); }

    void Word(uint32_t offset, uint16_t value) {
        ram[offset] = uint8_t(value >> 8);
        ram[offset + 1] = uint8_t(value);
    }

    // Map pixel (x, y) at picture pixel 0 of picture line 0, with no border.
    void Scroll(int layer, int x, int y) {
        regs_a[2 * layer + 4] = uint16_t(x - 64);
        regs_a[2 * layer + 5] = uint16_t(y - 16);
    }

    // Every palette entry i gets the word 0xF000 | i, so a colour names its entry (IndexOf).
    void IdentityPalette() {
        for (uint32_t i = 0; i < korvex::Video::kPaletteEntries; ++i) Word(kPaletteBase + 2 * i, uint16_t(0xF000 | i));
        video.BuildPalette();
    }
    static uint16_t IndexOf(uint32_t pixel) {
        return uint16_t(((pixel & 0xFF) / 17) << 8 | ((pixel >> 8 & 0xFF) / 17) << 4 | (pixel >> 16 & 0xFF) / 17);
    }

    // Writes `groups` bit-plane groups of pens at `start` in the graphics region, when they fit.
    void Row(uint64_t start, int groups, const uint8_t* pens) {
        if (start + 4 * uint64_t(groups) > graphics.size()) return;
        for (int g = 0; g < groups; ++g) {
            for (int p = 0; p < 4; ++p) {
                uint8_t byte = 0;
                for (int k = 0; k < 8; ++k) byte = uint8_t(byte | (pens[8 * g + k] >> p & 1) << (7 - k));
                graphics[start + 4 * g + p] = byte;
            }
        }
        video.GraphicsChanged(start, 4 * uint64_t(groups));
    }

    // Layer tile `code`, pen(row, pixel); layer 1 fills both column halves alike.
    template <typename Pen>
    void LayerTile(int layer, uint32_t code, Pen pen) {
        const LayerTileShape& shape = kTileShapes[layer];
        uint8_t pens[32];
        for (int f = 0; f < shape.size; ++f) {
            for (int k = 0; k < shape.size; ++k) pens[k] = uint8_t(pen(f, k));
            const uint64_t start = kLayerTiles + shape.code_bytes * code + shape.row_stride * f;
            Row(start, shape.groups, pens);
            if (layer == 1) Row(start + 4, 1, pens);
        }
    }

    template <typename Pen>
    void SpriteTile(uint32_t tile, Pen pen) {
        uint8_t pens[16];
        for (int f = 0; f < 16; ++f) {
            for (int k = 0; k < 16; ++k) pens[k] = uint8_t(pen(f, k));
            Row(128ull * tile + 8 * f, 2, pens);
        }
    }

    // Byte offset of tilemap cell (row, column) of a layer.
    uint32_t CellOffset(int layer, int row, int column) const {
        const int per_column = 256 / kTileShapes[layer].size;
        const uint32_t map = (uint32_t(regs_a[layer]) << 8) & 0x3C000;
        return map + 4 * uint32_t((row & (per_column - 1)) + per_column * column + 64 * (row & 0x3F & ~(per_column - 1)));
    }
    void Cell(int layer, int row, int column, uint16_t code, uint16_t attributes) {
        Word(CellOffset(layer, row, column), code);
        Word(CellOffset(layer, row, column) + 2, attributes);
    }
    void FillMap(int layer, uint16_t code, uint16_t attributes) {
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) Cell(layer, r, c, code, attributes);
    }

    // Entries from 0 on, then an end mark; latches them.
    void Sprites(std::vector<std::array<uint16_t, 4>> const& entries) {
        objects.fill(0);
        size_t i = 0;
        for (; i < entries.size(); ++i)
            for (int w = 0; w < 4; ++w) PutObjectWord(4 * i + w, entries[i][w]);
        if (i < 1024) PutObjectWord(4 * i + 1, 0x8000);
        video.LatchSprites(objects);
    }
    void PutObjectWord(size_t index, uint16_t value) {
        objects[2 * index] = uint8_t(value >> 8);
        objects[2 * index + 1] = uint8_t(value);
    }

    int Width() const { return korvex::Video::kBaseWidth + 2 * video.border; }

    std::vector<uint32_t> Line(int picture_line) const {
        std::vector<uint32_t> pixels(size_t(Width()), 0xDEADBEEF);
        video.DrawLine(picture_line, pixels.data());
        return pixels;
    }
    std::vector<uint16_t> Indices(int picture_line) const {
        std::vector<uint16_t> indices;
        for (uint32_t pixel : Line(picture_line)) indices.push_back(IndexOf(pixel));
        return indices;
    }
    std::vector<uint32_t> Frame() const {
        std::vector<uint32_t> pixels(size_t(Width()) * 224);
        for (int y = 0; y < 224; ++y) video.DrawLine(y, pixels.data() + size_t(y) * size_t(Width()));
        return pixels;
    }
};

// '.' background, 'S' a sprite colour, '1'-'3' a layer colour.
inline char Source(uint16_t index) {
    if (index == korvex::Video::kNoPixel) return '.';
    if (index < 0x200) return 'S';
    return char('0' + index / 512);
}

}  // namespace video_test
