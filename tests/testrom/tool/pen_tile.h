#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testrom {

// A square tile of 4-bit pens, row by row; pen 15 is transparent on the board.
struct PenTile {
    int size = 0;
    std::vector<uint8_t> pens;

    explicit PenTile(int tile_size, uint8_t pen = kClear)
        : size(tile_size), pens(static_cast<size_t>(tile_size * tile_size), pen) {}

    uint8_t& at(int x, int y) { return pens[static_cast<size_t>(y * size + x)]; }
    uint8_t at(int x, int y) const { return pens[static_cast<size_t>(y * size + x)]; }

    static constexpr uint8_t kClear = 15;
};

}  // namespace testrom
