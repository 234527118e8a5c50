/*
 * Each half is unshuffled on its own, then the middle quarters trade places: four units a b c d
 * become a c b d.
 */
#include "board/romset/unshuffle_graphics.h"

#include <algorithm>

namespace korvex {

void UnshuffleGraphics(std::span<uint64_t> units) {
    const size_t count = units.size();
    if (count <= 2) return;
    const size_t half = count / 2;
    const size_t quarter = count / 4;
    UnshuffleGraphics(units.first(half));
    UnshuffleGraphics(units.subspan(half, half));
    std::swap_ranges(units.begin() + quarter, units.begin() + half, units.begin() + half);
}

}  // namespace korvex
