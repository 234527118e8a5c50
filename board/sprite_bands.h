#pragma once
#include <cstdint>
#include <span>

namespace korvex {

// The latched sprite entries by the 16-line bands of the 1024-line space that their block rows
// reach, for one sprite Y offset: a line visits only the entries that can have a row on it, in
// the list's drawing order, instead of the whole list.
class SpriteBands {
public:
    static constexpr int kBands = 64;

    void Invalidate() { valid_ = false; }
    // Sorts the entries from word index `last` down to 0, unless already sorted for this offset.
    void Update(const uint16_t* list, int32_t last, int y_offset);
    // Word indices of the entries, last entry first, whose rows may reach raster line y.
    std::span<const uint16_t> At(int y) const {
        const int band = (y & 0x3FF) >> 4;
        return {entries_ + start_[band], entries_ + start_[band + 1]};
    }

private:
    static constexpr int kMaxEntries = 1024 * 17;  // a block of 16 rows reaches at most 17 bands

    bool valid_ = false;
    int y_offset_ = 0;
    uint16_t start_[kBands + 1] = {};
    uint16_t entries_[kMaxEntries] = {};
};

}  // namespace korvex
