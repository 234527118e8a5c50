#pragma once
#include <cstdint>
#include <span>

namespace korvex {

// One latched sprite entry with the fields every line reads taken out once.
struct SpriteEntry {
    uint32_t code;         // word 2 + 0x10000 x bits 13-14 of word 1
    uint16_t start;        // top line of block row 0, round the 1024-line space, for the Y offset
    uint16_t colour_base;  // 16 x the attribute palette
    uint8_t rows;          // block height, 1-16
    uint8_t columns;       // block width, 1-16
    uint8_t priority;      // word 0 bits 13-15
    bool flip_x;
    bool flip_y;
    // The run of block columns that lands on the line: columns first .. end - 1, the first one's
    // left edge at `left` in the line buffer.
    uint8_t first;
    uint8_t end;
    int16_t left;
};

// The latched sprite entries by the 16-line bands of the 1024-line space that their block rows
// reach, for one sprite Y and X offset and line width: a line visits only the entries that can
// have a row on it and a column on the line, in the list's drawing order, instead of the whole
// list.
class SpriteBands {
public:
    static constexpr int kBands = 64;

    void Invalidate() { valid_ = false; }
    // Sorts the entries from word index `last` down to 0, unless already sorted for these offsets
    // and this border (pixels on each side of the 384).
    void Update(const uint16_t* list, int32_t last, int y_offset, int x_offset, int border) {
        if (valid_ && y_offset_ == y_offset && x_offset_ == x_offset && border_ == border) return;
        Sort(list, last, y_offset, x_offset, border);
    }
    // Entry numbers (word index / 4), last entry first, whose rows may reach raster line y.
    std::span<const uint16_t> At(int y) const {
        const int band = (y & 0x3FF) >> 4;
        return {entries_ + start_[band], entries_ + start_[band + 1]};
    }
    const SpriteEntry& Entry(uint16_t number) const { return prepared_[number]; }

private:
    static constexpr int kMaxEntries = 1024 * 17;  // a block of 16 rows reaches at most 17 bands

    void Sort(const uint16_t* list, int32_t last, int y_offset, int x_offset, int border);

    bool valid_ = false;
    int y_offset_ = 0;
    int x_offset_ = 0;
    int border_ = 0;
    uint16_t start_[kBands + 1] = {};
    uint16_t entries_[kMaxEntries] = {};
    SpriteEntry prepared_[1024] = {};
};

}  // namespace korvex
