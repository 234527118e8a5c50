#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/eeprom.h"
#include "board/state_stream.h"

using korvex::Eeprom;

namespace {

void Clock(Eeprom& chip, uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; i--) {
        chip.SetLines(1, 0, uint8_t((bits >> i) & 1));
        chip.SetLines(1, 1, uint8_t((bits >> i) & 1));
    }
}

std::vector<int> ReadOut(Eeprom& chip, int count) {
    std::vector<int> bits;
    for (int i = 0; i < count; i++) {
        Clock(chip, 0, 1);
        bits.push_back(chip.data_out);
    }
    return bits;
}

std::vector<uint8_t> Save(Eeprom chip) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    chip.Serialize(stream);
    return bytes;
}

bool Load(Eeprom& chip, std::vector<uint8_t> bytes) {
    StateStream stream(&bytes, false);
    chip.Serialize(stream);
    return stream.Ok();
}

// A chip with two distinct words, in the middle of a sequential read of word 10.
Eeprom ChipInTheMiddleOfARead() {
    Eeprom chip;
    Clock(chip, 0b1'00'110000, 9);  // enable
    chip.SetLines(0, 0, 0);
    for (uint32_t address : {10u, 11u}) {
        Clock(chip, 0b1'01'000000 | address, 9);
        Clock(chip, 0x0A00 | address, 16);
        chip.SetLines(0, 0, 0);
    }
    Clock(chip, 0b1'10'001010, 9);  // read word 10
    ReadOut(chip, 5);
    return chip;
}

TEST(EepromState, ChunkRoundTripsMidRead) {
    Eeprom chip = ChipInTheMiddleOfARead();
    std::vector<uint8_t> bytes = Save(chip);
    ASSERT_EQ(bytes.size(), 161u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{'R', 'P', 'E', 'E'}));

    Eeprom loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.dirty, 0);  // not part of the chunk
    EXPECT_EQ(std::memcmp(loaded.words, chip.words, sizeof(chip.words)), 0);
    EXPECT_EQ(ReadOut(loaded, 27), ReadOut(chip, 27));  // the rest of word 10, then word 11
    EXPECT_EQ(Save(loaded), Save(chip));
}

TEST(EepromState, WrongTagOrShortChunkClearsOk) {
    Eeprom fresh;
    std::vector<uint8_t> const bytes = Save(fresh);
    std::vector<uint8_t> wrong_tag = bytes;
    wrong_tag[0] = 'X';
    Eeprom chip;
    EXPECT_FALSE(Load(chip, wrong_tag));

    Eeprom writing;
    Clock(writing, 0b1'01'000111, 9);  // WRITE to word 7, waiting for its data
    ASSERT_EQ(writing.pending_write, 1u);
    EXPECT_FALSE(Load(writing, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)));
    EXPECT_EQ(writing.pending_write, 1u);  // the field that did not fit keeps its value
    EXPECT_EQ(writing.address, 0u);        // the fields before it were taken
}

// Values no chip of this build saves would index past the words or shift past the output word.
TEST(EepromState, OutOfRangeValuesAreRefused) {
    struct Damage {
        char const* field;
        size_t offset;
        int32_t value;
        size_t width;
    };
    Damage const cases[] = {
        {"address", 153, 64, 4},          {"address", 153, -1, 4},
        {"output position", 145, 17, 4},  {"output position", 145, 32, 4},
        {"output position", 145, -2, 4},  {"pending write", 157, 3, 4},
        {"bit count", 141, 8, 4},         {"data-out bit", 134, 2, 1},
        {"output position", 145, 40, 4},  {"started flag", 136, 0xFF, 1},
    };
    Eeprom const reading = ChipInTheMiddleOfARead();
    std::vector<uint8_t> const good = Save(reading);
    for (Damage const& d : cases) {
        SCOPED_TRACE(testing::Message() << d.field << " " << d.value);
        std::vector<uint8_t> bytes = good;
        std::memcpy(&bytes[d.offset], &d.value, d.width);
        Eeprom chip = reading;
        EXPECT_FALSE(Load(chip, bytes));
        EXPECT_EQ(Save(chip), good);
        Eeprom untouched = reading;
        EXPECT_EQ(ReadOut(chip, 40), ReadOut(untouched, 40));
    }
}

}  // namespace
