#pragma once
#include <cstdint>
#include <vector>

namespace testrom {

// The graphics region as the board's video reads it: sprite tiles from offset 0, the tile
// layers' tiles from 0x800000, pens stored as four bit planes per group of 8 pixels.
//   sprites (16 x 16, code N at 128N): 0 blank, 1-16 hex digits 0-F, 0x20/0x21/0x30/0x31 a
//     2 x 2 ball, 0x40 an arrow;
//   layer 1 (8 x 8, code c at 0x800000 + 64c): codes 0x00-0x7F as ASCII text, 0x20-0x5F on a
//     black ground (digits and capitals drawn), the others blank; both column halves alike;
//   layer 2 (16 x 16, at 0x800000 + 128c): 0x100-0x107 patterns, 0x108-0x10F blank;
//   layer 3 (32 x 32, at 0x800000 + 512c): 0x50-0x53 patterns.
std::vector<uint8_t> BuildGraphicsRegion();

}  // namespace testrom
