#pragma once
#include <cstdint>

class StateStream;

namespace korvex {

// The board's 93C46-type serial EEPROM in its 16-bit organisation: 64 settings words,
// driven by chip select, clock and data in, answering on one data-out bit.
class Eeprom {
public:
    static constexpr uint32_t kWordCount = 64;

    Eeprom();

    // One update of the three input lines, each 0 or 1; commands advance on rising clock edges.
    void SetLines(uint8_t chip_select, uint8_t clock, uint8_t data_in);
    // The 'EEPR' chunk: words and serial state, not the dirty flag.
    void Serialize(StateStream& stream);

    uint16_t words[kWordCount];
    uint8_t dirty = 0;
    uint8_t selected = 0;
    uint8_t clock_level = 0;
    uint8_t data_out = 1;
    uint8_t write_enable = 0;
    uint8_t started = 0;
    uint32_t shift = 0;
    uint32_t bit_count = 0;
    int32_t output_position = -1;  // bit of output_word on data out; -1 when no read is under way
    uint32_t output_word = 0;
    uint32_t address = 0;
    uint32_t pending_write = 0;  // 0 none, 1 WRITE, 2 WRAL

private:
    void ClockEdge(uint8_t data_in);
    void ShiftOutNextBit();
    void RunCommand(uint32_t received);
    void FinishWrite();
    void Deselect(uint8_t clock);
};

}  // namespace korvex
