#include "board/eeprom.h"

#include "board/state_stream.h"

namespace korvex {

namespace {

// Opcodes: bits 7 and 6 of the 8 bits that follow the start bit.
constexpr uint32_t kOpWrite = 1, kOpRead = 2, kOpErase = 3;  // 0: extended
// Extended commands (opcode 0) by address bits 5 and 4.
constexpr uint32_t kExtDisable = 0, kExtWriteAll = 1, kExtEraseAll = 2, kExtEnable = 3;
constexpr uint32_t kPendingWrite = 1, kPendingWriteAll = 2;

}  // namespace

Eeprom::Eeprom() {
    for (auto& word : words) word = 0xFFFF;
}

void Eeprom::SetLines(uint8_t chip_select, uint8_t clock, uint8_t data_in) {
    clock = clock != 0;
    if (chip_select == 0) {
        Deselect(clock);
        return;
    }
    selected = 1;
    bool rising = clock == 1 && clock_level == 0;
    clock_level = clock;
    if (rising) ClockEdge(data_in != 0);
}

// Chip select low abandons any command; the words, write enable, address and output word stay.
void Eeprom::Deselect(uint8_t clock) {
    clock_level = clock;
    selected = 0;
    started = 0;
    shift = 0;
    bit_count = 0;
    pending_write = 0;
    output_position = -1;
    data_out = 1;
}

void Eeprom::ClockEdge(uint8_t data_in) {
    if (output_position >= 0) {
        ShiftOutNextBit();
        return;
    }
    if (started == 0) {
        started = data_in;  // leading zeros are ignored; the first 1 is the start bit
        return;
    }
    shift = shift * 2 + data_in;
    bit_count++;
    if (pending_write != 0) {
        if (bit_count == 16) FinishWrite();
        return;
    }
    if (bit_count == 8) {
        uint32_t received = shift & 0xFF;
        shift = 0;
        bit_count = 0;
        RunCommand(received);
    }
}

// A read goes on through the following words, wrapping from 63 to 0, while the chip stays selected.
void Eeprom::ShiftOutNextBit() {
    if (output_position == 0) {
        address = (address + 1) & (kWordCount - 1);
        output_word = words[address];
        output_position = 15;
    } else {
        output_position--;
    }
    data_out = uint8_t((output_word >> output_position) & 1);
}

void Eeprom::RunCommand(uint32_t received) {
    address = received & (kWordCount - 1);
    uint32_t opcode = received >> 6;
    if (opcode == kOpRead) {
        data_out = 0;  // the dummy zero before the data
        output_word = words[address];
        output_position = 16;
        return;
    }
    if (opcode == kOpWrite) {
        pending_write = kPendingWrite;
        return;
    }
    if (opcode == kOpErase) {
        if (write_enable != 0) {
            words[address] = 0xFFFF;
            dirty = 1;
        }
        started = 0;
        return;
    }
    switch ((address >> 4) & 3) {
        case kExtEnable:
            write_enable = 1;
            break;
        case kExtDisable:
            write_enable = 0;
            break;
        case kExtWriteAll:
            pending_write = kPendingWriteAll;
            return;
        case kExtEraseAll:
            if (write_enable != 0) {
                for (auto& word : words) word = 0xFFFF;
                dirty = 1;
            }
            break;
    }
    started = 0;
}

void Eeprom::FinishWrite() {
    if (write_enable != 0) {
        uint16_t value = uint16_t(shift);
        if (pending_write == kPendingWrite) {
            words[address] = value;
        } else {
            for (auto& word : words) word = value;
        }
        dirty = 1;
    }
    pending_write = 0;
    started = 0;
    shift = 0;
    bit_count = 0;
}

namespace {

bool IsFlag(uint8_t value) { return value <= 1; }

// Values a chunk written by this chip can hold; anything else would index or shift out of range.
bool SerialStateInRange(Eeprom const& e) {
    uint32_t bit_limit = e.pending_write != 0 ? 16 : 8;
    return e.address < Eeprom::kWordCount && e.output_position >= -1 && e.output_position <= 16 &&
           e.pending_write <= kPendingWriteAll && e.bit_count < bit_limit && IsFlag(e.selected) &&
           IsFlag(e.clock_level) && IsFlag(e.data_out) && IsFlag(e.write_enable) && IsFlag(e.started);
}

}  // namespace

// A loaded chunk with values out of range is refused: ok is cleared and the chip keeps its old state.
void Eeprom::Serialize(StateStream& stream) {
    Eeprom const before = *this;
    stream.Tag(MakeTag('E', 'E', 'P', 'R'));
    stream.Bytes(words, sizeof(words));
    stream.Value(selected);
    stream.Value(clock_level);
    stream.Value(data_out);
    stream.Value(write_enable);
    stream.Value(started);
    stream.Value(shift);
    stream.Value(bit_count);
    stream.Value(output_position);
    stream.Value(output_word);
    stream.Value(address);
    stream.Value(pending_write);
    if (!stream.Saving() && !SerialStateInRange(*this)) {
        *this = before;
        stream.Fail();
    }
}

}  // namespace korvex
