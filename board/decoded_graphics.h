#pragma once
#include <cstdint>
#include <vector>

namespace korvex {

// The graphics region's pens, decoded once when the region is attached: every 4-byte bit-plane
// group becomes eight pens, one per byte of a 64-bit value (pixel 0 in the low byte). The board's
// region is read-only; whoever writes a region in place reports the bytes written, and those
// groups are decoded again.
class DecodedGraphics {
public:
    // Takes the region's place and length and decodes all of it.
    void Attach(const uint8_t* graphics, uint64_t length);
    // Bytes start .. start + length - 1 of the region were written.
    void Changed(uint64_t start, uint64_t length);

    // The decoded groups from region offset `start` (a multiple of 4) on. The caller reads only
    // groups that lie wholly inside the region.
    const uint64_t* Groups(uint64_t start) const { return pens_.data() + (start >> 2); }

private:
    const uint8_t* graphics_ = nullptr;
    uint64_t length_ = 0;
    std::vector<uint64_t> pens_;  // one per whole group of the region
};

}  // namespace korvex
