#include "board/sprite_bands.h"

namespace korvex {

namespace {

SpriteEntry Prepare(const uint16_t* words, int y_offset) {
    const uint16_t attributes = words[3];
    SpriteEntry entry{};
    entry.code = words[2] + 0x10000u * (words[1] >> 13 & 3);
    entry.x = words[0];
    // Bit 7 places the sprite with the offset; otherwise it is taken off.
    const int y_top = (attributes & 0x80) != 0 ? words[1] : words[1] - y_offset;
    entry.start = uint16_t((y_top + 16) & 0x3FF);
    entry.colour_base = uint16_t(16 * (attributes & 31));
    entry.rows = uint8_t((attributes >> 12 & 15) + 1);
    entry.columns = uint8_t((attributes >> 8 & 15) + 1);
    entry.priority = uint8_t(words[0] >> 13);
    entry.offset = (attributes & 0x80) != 0;
    entry.flip_x = (attributes & 0x20) != 0;
    entry.flip_y = (attributes & 0x40) != 0;
    return entry;
}

}  // namespace

void SpriteBands::Update(const uint16_t* list, int32_t last, int y_offset) {
    if (valid_ && y_offset_ == y_offset) return;
    valid_ = true;
    y_offset_ = y_offset;
    uint16_t next[kBands] = {};
    for (int32_t entry = last; entry >= 0; entry -= 4) {
        const SpriteEntry& prepared = prepared_[entry / 4] = Prepare(list + entry, y_offset);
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
        const int first = prepared.start >> 4;
        const int count = ((prepared.start + 16 * prepared.rows - 1) >> 4) - first + 1;
        for (int k = 0; k < count; ++k) entries_[next[(first + k) % kBands]++] = uint16_t(entry / 4);
    }
}

}  // namespace korvex
