/*
 * Checks that UnshuffleGraphics moves even-indexed units into the first half and odd ones into the
 * second, on short lists and on a whole bank of 0x40000 units.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "board/romset/unshuffle_graphics.h"

using korvex::UnshuffleGraphics;

TEST(UnshuffleGraphics, EvenUnitsFillTheFirstHalfAndOddUnitsTheSecond) {
    struct Case {
        std::vector<uint64_t> units;
        std::vector<uint64_t> expected;
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}},
        {{0, 1, 2, 3}, {0, 2, 1, 3}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 4, 6, 1, 3, 5, 7}},
    };
    for (Case c : cases) {
        UnshuffleGraphics(c.units);
        EXPECT_EQ(c.units, c.expected);
    }

    // A whole bank: unit m lands at m / 2, or half the bank further on for odd m.
    std::vector<uint64_t> bank(0x40000);
    // Values start at a large base, so none equals its own index.
    std::iota(bank.begin(), bank.end(), uint64_t(0x1234500000000000));
    UnshuffleGraphics(bank);
    for (size_t m = 0; m < bank.size(); ++m) {
        // For m = 5, at is 0x20000 + 2.
        size_t at = m % 2 == 0 ? m / 2 : bank.size() / 2 + m / 2;
        ASSERT_EQ(bank[at], 0x1234500000000000 + m) << "unit " << m;
    }
}
