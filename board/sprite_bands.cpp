#include "board/sprite_bands.h"

namespace korvex {

namespace {

// First band and number of bands that an entry's block rows cover.
struct BandSpan {
    int first;
    int count;
};

BandSpan SpanOf(const uint16_t* words, int y_offset) {
    // Bit 7 places the sprite with the offset; otherwise it is taken off.
    const int y_top = (words[3] & 0x80) != 0 ? words[1] : words[1] - y_offset;
    const int base = (y_top + 16) & 0x3FF;
    const int rows = (words[3] >> 12 & 15) + 1;
    const int first = base >> 4;
    return {first, ((base + 16 * rows - 1) >> 4) - first + 1};
}

}  // namespace

void SpriteBands::Update(const uint16_t* list, int32_t last, int y_offset) {
    if (valid_ && y_offset_ == y_offset) return;
    valid_ = true;
    y_offset_ = y_offset;
    uint16_t next[kBands] = {};
    for (int32_t entry = last; entry >= 0; entry -= 4) {
        const BandSpan span = SpanOf(list + entry, y_offset);
        for (int k = 0; k < span.count; ++k) ++next[(span.first + k) % kBands];
    }
    start_[0] = 0;
    for (int band = 0; band < kBands; ++band) {
        start_[band + 1] = uint16_t(start_[band] + next[band]);
        next[band] = start_[band];
    }
    for (int32_t entry = last; entry >= 0; entry -= 4) {
        const BandSpan span = SpanOf(list + entry, y_offset);
        for (int k = 0; k < span.count; ++k) entries_[next[(span.first + k) % kBands]++] = uint16_t(entry);
    }
}

}  // namespace korvex
