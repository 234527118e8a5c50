#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/eeprom_file.h"

using korvex::Eeprom;

namespace {

TEST(EepromFile, OnlyA128ByteFileIsLoaded) {
    for (size_t size : {0u, 127u, 129u, 256u}) {
        Eeprom chip;
        EXPECT_FALSE(korvex::LoadEepromFile(chip, std::vector<uint8_t>(size, 0x00))) << size;
        for (uint16_t word : chip.words) ASSERT_EQ(word, 0xFFFF) << size;
    }
}

// Word k sits at bytes 2k (low) and 2k + 1 (high); writing gives the same bytes back.
TEST(EepromFile, WordsAreLowByteFirst) {
    std::vector<uint8_t> file(128);
    for (size_t i = 0; i < file.size(); i++) file[i] = uint8_t(i * 3 + 1);
    Eeprom chip;
    ASSERT_TRUE(korvex::LoadEepromFile(chip, file));
    EXPECT_EQ(chip.words[0], 0x0401);
    EXPECT_EQ(chip.words[63], 0x7E7B);
    EXPECT_EQ(chip.dirty, 0);
    EXPECT_EQ(korvex::EepromFileBytes(chip), file);
}

}  // namespace
