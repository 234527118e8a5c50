/*
 * Checks StateStream, which saves into or loads from a caller-owned byte vector depending on its
 * second argument, keeping a read/write position and an Ok flag. Tags made by MakeTag and
 * fixed-width numbers are stored little-endian. A wrong tag or a read past the end clears Ok and
 * leaves both the position and the destination unchanged. A zero-length transfer succeeds even at
 * the very end of the data.
 */
#include <gtest/gtest.h>

#include "board/state_stream.h"

TEST(StateStream, TagIsStoredLittleEndianSoCharactersRunBackwards) {
    std::vector<uint8_t> bytes;
    StateStream save(&bytes, true);
    save.Tag(MakeTag('Z', '8', '0', ' '));
    ASSERT_EQ(bytes, (std::vector<uint8_t>{' ', '0', '8', 'Z'}));
    // MakeTag puts its first character in the high byte, so 'M','A','C','H' gives 0x4D414348, and
    // little-endian storage writes those characters last to first.
    EXPECT_EQ(MakeTag('M', 'A', 'C', 'H'), 0x4D414348u);

    StateStream load(&bytes, false);
    load.Tag(MakeTag('Z', '8', '0', ' '));
    EXPECT_TRUE(load.Ok());
    EXPECT_EQ(load.Position(), 4u);
}

TEST(StateStream, WrongTagAndShortReadsClearOk) {
    // The first four bytes are the stored form of the tag 'M','A','C','H'; three spare bytes
    // follow.
    std::vector<uint8_t> bytes{'H', 'C', 'A', 'M', 1, 2, 3};
    StateStream wrong(&bytes, false);
    wrong.Tag(MakeTag('V', 'I', 'D', 'E'));
    EXPECT_FALSE(wrong.Ok());

    // Three bytes left: the tag read fails and consumes nothing.
    StateStream shortTag(&bytes, false);
    // From position 4 only three bytes remain, one short of the four a tag needs.
    shortTag.SetPosition(4);
    shortTag.Tag(MakeTag('M', 'A', 'C', 'H'));
    EXPECT_FALSE(shortTag.Ok());
    EXPECT_EQ(shortTag.Position(), 4u);

    // A short read leaves destination and position as they were.
    StateStream shortRead(&bytes, false);
    shortRead.SetPosition(4);
    // This sentinel shows that the failed four-byte read wrote nothing into the destination.
    uint32_t value = 0xDEADBEEF;
    shortRead.Value(value);
    EXPECT_FALSE(shortRead.Ok());
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(shortRead.Position(), 4u);
}

TEST(StateStream, ZeroCountAlwaysSucceedsAndNumbersRoundTrip) {
    std::vector<uint8_t> bytes;
    StateStream save(&bytes, true);
    save.Bytes(nullptr, 0);
    uint64_t big = 0x0102030405060708ull;
    uint16_t small = 0xBEEF;
    save.Value(big);
    save.Value(small);
    // The zero-length write added nothing, so the size is 8 + 2; the first byte is 0x08, the low
    // byte of big.
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[0], 0x08);

    StateStream load(&bytes, false);
    // At the very end of the data, a zero-length read must still leave Ok set.
    load.SetPosition(bytes.size());
    load.Bytes(nullptr, 0);
    EXPECT_TRUE(load.Ok());
    load.SetPosition(0);
    uint64_t big2 = 0;
    uint16_t small2 = 0;
    load.Value(big2);
    load.Value(small2);
    EXPECT_TRUE(load.Ok());
    EXPECT_EQ(big2, big);
    EXPECT_EQ(small2, small);
}
