#include "board/sprite_bands.h"

#include <algorithm>

namespace korvex {

namespace {

constexpr int kLineWidth = 384;  // picture width without border

// Column i of a block is drawn when its position (left edge + 16 + border, round the 1024-pixel
// space) lies in 1 .. width + 15. Sixteen columns span less than the rest of the space, so the
// drawn columns are one run: from the first whose position is in range while they stay in it.
void PlaceColumns(SpriteEntry& entry, int x, int border) {
    const int last_position = kLineWidth + 2 * border + 15;
    int position = (x + border + 16) & 0x3FF;
    const bool outside = position < 1 || position > last_position;
    const int first = outside ? (((1 - position) & 0x3FF) + 15) >> 4 : 0;
    position = (position + 16 * first) & 0x3FF;
    const int end = std::min<int>(entry.columns, first + (last_position - position) / 16 + 1);
    entry.first = uint8_t(std::min(first, 16));
    entry.end = uint8_t(std::max(end, int(entry.first)));
    entry.left = int16_t(position - 16);
}

SpriteEntry Prepare(const uint16_t* words, int y_offset, int x_offset, int border) {
    const uint16_t attributes = words[3];
    SpriteEntry entry{};
    entry.code = words[2] + 0x10000u * (words[1] >> 13 & 3);
    const int y_top = (attributes & 0x80) != 0 ? words[1] : words[1] - y_offset;
    entry.start = uint16_t((y_top + 16) & 0x3FF);
    entry.colour_base = uint16_t(16 * (attributes & 31));
    entry.rows = uint8_t((attributes >> 12 & 15) + 1);
    entry.columns = uint8_t((attributes >> 8 & 15) + 1);
    entry.priority = uint8_t(words[0] >> 13);
    entry.flip_x = (attributes & 0x20) != 0;
    entry.flip_y = (attributes & 0x40) != 0;
    // Bit 7 places the sprite with the offsets; otherwise they are taken off.
    const int x = (attributes & 0x80) != 0 ? words[0] : words[0] - x_offset;
    PlaceColumns(entry, x, border);
    return entry;
}

}  // namespace

void SpriteBands::Sort(const uint16_t* list, int32_t last, int y_offset, int x_offset, int border) {
    valid_ = true;
    y_offset_ = y_offset;
    x_offset_ = x_offset;
    border_ = border;
    uint16_t next[kBands] = {};
    for (int32_t entry = last; entry >= 0; entry -= 4) {
        const SpriteEntry& prepared = prepared_[entry / 4] = Prepare(list + entry, y_offset, x_offset, border);
        if (prepared.first == prepared.end) continue;  // no column on the line
        // The block rows cover 16 x rows lines from the start: these bands.
        const int first = prepared.start >> 4;
        const int count = ((prepared.start + 16 * prepared.rows - 1) >> 4) - first + 1;
        for (int k = 0; k < count; ++k) ++next[(first + k) % kBands];
    }
    start_[0] = 0;
    for (int band = 0; band < kBands; ++band) {
        start_[band + 1] = uint16_t(start_[band] + next[band]);
        next[band] = start_[band];
    }
    for (int32_t entry = last; entry >= 0; entry -= 4) {
        const SpriteEntry& prepared = prepared_[entry / 4];
        if (prepared.first == prepared.end) continue;
        const int first = prepared.start >> 4;
        const int count = ((prepared.start + 16 * prepared.rows - 1) >> 4) - first + 1;
        for (int k = 0; k < count; ++k) entries_[next[(first + k) % kBands]++] = uint16_t(entry / 4);
    }
}

}  // namespace korvex
