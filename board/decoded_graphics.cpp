#include "board/decoded_graphics.h"

#include <algorithm>

#include "board/video_pens.h"

namespace korvex {

void DecodedGraphics::Attach(const uint8_t* graphics, uint64_t length) {
    graphics_ = graphics;
    length_ = length;
    pens_.resize(length / 4);
    Changed(0, length);
}

void DecodedGraphics::Changed(uint64_t start, uint64_t length) {
    if (length == 0 || start >= length_) return;
    // A group that reaches past the region's end is left out; no row drawn reads it.
    const uint64_t last = std::min<uint64_t>((std::min(start + length, length_) + 3) / 4, pens_.size());
    for (uint64_t group = start / 4; group < last; ++group) pens_[group] = video_pens::DecodeGroup(graphics_ + 4 * group);
}

}  // namespace korvex
