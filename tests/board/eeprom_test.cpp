/*
 * Tests the serial EEPROM through the machine's memory map by driving its select, clock and data
 * lines from test code. SerialLines makes each command from a start bit, two opcode bits and six
 * address bits, sends data most significant bit first, and ends a command by deselecting the chip.
 * Each Set is one bus write, so Clock writes a low then a high clock to make a single rising edge.
 * The tests cover power-on contents, the enable guard on each changing command, the dirty flag,
 * sequential reads that wrap, and clock edge detection.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "board/machine.h"
#include "memory_map_test_board.h"

using korvex::Machine;

namespace {

// Drives the chip as a 68000 program does: writes to 0x804040 (a word, or its even byte alone)
// carry chip select (bit 14), clock (bit 13) and data in (bit 12); data out comes back in bit 0
// of the word at 0x804020.
class SerialLines {
public:
    // With byte_writes set, each Set uses an 8-bit write to the even byte in place of a 16-bit
    // write.
    explicit SerialLines(Machine& m, bool byte_writes = false) : m_(m), byte_writes_(byte_writes) {}

    void Set(int select, int clock, int data) {
        uint16_t word = uint16_t((select << 14) | (clock << 13) | (data << 12));
        // The lines live in bits 12 to 14, so the even byte, the high half of the word, carries
        // all three.
        if (byte_writes_)
            m_.Write8(0x804040, uint8_t(word >> 8));
        else
            m_.Write16(0x804040, word);
    }
    int DataOut() { return m_.Read16(0x804020) & 1; }
    // Holding data across both writes keeps it steady through the rising edge.
    void Clock(int data) {
        Set(1, 0, data);
        Set(1, 1, data);
    }
    void Send(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; i--) Clock(int((bits >> i) & 1));
    }
    // Start bit, opcode, six address bits.
    void Command(uint32_t opcode, uint32_t address) {
        // Selecting with the clock low first lets the start bit's Clock make a true rising edge.
        Set(1, 0, 0);
        Send(1, 1);
        Send(opcode, 2);
        Send(address, 6);
    }
    void Deselect() { Set(0, 0, 0); }

    // Opcode 0 is told apart by its top two address bits: 0x30 enables, 0x00 disables, 0x20 erases
    // all and 0x10 writes all.
    void Enable() { Whole(0, 0x30); }
    void Disable() { Whole(0, 0x00); }
    void Erase(uint32_t address) { Whole(3, address); }
    void EraseAll() { Whole(0, 0x20); }
    void Write(uint32_t address, uint16_t value) {
        Command(1, address);
        Send(value, 16);
        Deselect();
    }
    void WriteAll(uint16_t value) {
        Command(0, 0x10);
        Send(value, 16);
        Deselect();
    }
    std::vector<int> ReadBits(int count) {
        std::vector<int> bits;
        for (int i = 0; i < count; i++) {
            Clock(0);
            bits.push_back(DataOut());
        }
        return bits;
    }
    uint16_t Read(uint32_t address) {
        Command(2, address);
        uint16_t word = 0;
        // Bits arrive most significant first, so doubling and adding builds the word; for example,
        // 1, 0, 1 gives 5.
        for (int bit : ReadBits(16)) word = uint16_t(word * 2 + bit);
        Deselect();
        return word;
    }

private:
    void Whole(uint32_t opcode, uint32_t address) {
        Command(opcode, address);
        Deselect();
    }
    Machine& m_;
    bool byte_writes_;
};

// Most significant bit first, the same order in which ReadBits returns them.
std::vector<int> BitsOf(uint16_t word) {
    std::vector<int> bits;
    for (int i = 15; i >= 0; i--) bits.push_back((word >> i) & 1);
    return bits;
}

class EepromLinesTest : public testing::Test {
protected:
    Machine& M() { return *board.machine; }
    MapBoard board;
    SerialLines lines{*board.machine};
};

TEST_F(EepromLinesTest, PowerOnWordsReadAllOnes) {
    for (uint32_t address : {0u, 31u, 63u}) EXPECT_EQ(lines.Read(address), 0xFFFF) << address;
    EXPECT_EQ(lines.DataOut(), 1);
}

struct CommandCase {
    char const* what;
    std::function<void(SerialLines&)> run;
    std::vector<std::pair<uint32_t, uint16_t>> words;  // address, value read back
    uint8_t dirty;
};

TEST_F(EepromLinesTest, CommandsChangeTheWordsOnlyWhileEnabled) {
    std::vector<CommandCase> const cases = {
        {"write", [](SerialLines& l) { l.Enable(), l.Write(5, 0x1234); }, {{5, 0x1234}, {4, 0xFFFF}, {6, 0xFFFF}}, 1},
        {"write while disabled", [](SerialLines& l) { l.Write(5, 0x1234); }, {{5, 0xFFFF}}, 0},
        {"disable", [](SerialLines& l) { l.Enable(), l.Disable(), l.Write(3, 1); }, {{3, 0xFFFF}}, 0},
        {"enable survives deselect", [](SerialLines& l) { l.Enable(), l.Deselect(), l.Write(3, 1); }, {{3, 1}}, 1},
        {"erase", [](SerialLines& l) { l.Enable(), l.Write(7, 0), l.Write(8, 0), l.Erase(7); },
         {{7, 0xFFFF}, {8, 0}}, 1},
        {"erase while disabled", [](SerialLines& l) { l.Enable(), l.Write(7, 0), l.Disable(), l.Erase(7); },
         {{7, 0}}, 1},
        {"write all", [](SerialLines& l) { l.Enable(), l.WriteAll(0xA5A5); }, {{0, 0xA5A5}, {37, 0xA5A5}, {63, 0xA5A5}},
         1},
        {"write all while disabled", [](SerialLines& l) { l.WriteAll(0xA5A5); }, {{0, 0xFFFF}, {63, 0xFFFF}}, 0},
        {"erase all", [](SerialLines& l) { l.Enable(), l.WriteAll(0), l.EraseAll(); }, {{0, 0xFFFF}, {63, 0xFFFF}}, 1},
        {"erase all while disabled", [](SerialLines& l) { l.Enable(), l.WriteAll(0), l.Disable(), l.EraseAll(); },
         {{0, 0}, {63, 0}}, 1},
        // Leading zeros before the start bit are ignored.
        {"leading zeros", [](SerialLines& l) {
             l.Enable();
             l.Set(1, 0, 0);
             l.Send(0, 5);
             l.Send(0b1'01'001001, 9);
             l.Send(0x4242, 16);
             l.Deselect();
         },
         {{9, 0x4242}}, 1},
        // A disabled write still takes its 16 data bits (here the pattern of an enable command).
        {"disabled write takes its data", [](SerialLines& l) {
             l.Command(1, 5);
             l.Send(0b1'00'110000'0000000, 16);
             l.Command(1, 6);
             l.Send(0xBEEF, 16);
             l.Deselect();
         },
         {{5, 0xFFFF}, {6, 0xFFFF}}, 0},
        {"deselect drops a command", [](SerialLines& l) {
             l.Enable();
             l.Command(1, 10);
             // Half of the data goes in before the deselect; the other 8 bits sent after it must
             // not finish the write.
             l.Send(0x12, 8);
             l.Deselect();
             l.Send(0x34, 8);
             l.Deselect();
         },
         {{10, 0xFFFF}}, 0},
    };
    for (bool byte_writes : {false, true}) {
        for (CommandCase const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (byte_writes ? ", byte writes" : ", word writes"));
            // A fresh machine per case keeps one case's writes and enable state from reaching the
            // next, and SerialLines is remade to bind to it.
            board.Rebuild();
            SerialLines l(M(), byte_writes);
            c.run(l);
            // dirty stays set once any word has changed, which is why the disabled erase cases
            // still expect 1 from their earlier writes.
            EXPECT_EQ(M().eeprom.dirty, c.dirty);
            for (auto const& [address, value] : c.words) EXPECT_EQ(l.Read(address), value) << "word " << address;
        }
    }
}

TEST_F(EepromLinesTest, ReadShiftsOutADummyZeroThenTheWordsInTurn) {
    lines.Enable();
    lines.Write(0, 0x8001);
    lines.Write(62, 0x1234);
    lines.Write(63, 0x00F0);

    lines.Command(2, 62);
    // Right after the address bits, data out is a zero before any data bits come out.
    EXPECT_EQ(lines.DataOut(), 0);
    // This is 0x1234 read out most significant bit first.
    EXPECT_EQ(lines.ReadBits(16), (std::vector<int>{0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(lines.ReadBits(16), BitsOf(0x00F0));
    // The sequential read goes on past word 63 back to word 0, and then on to the unwritten word
    // 1.
    EXPECT_EQ(lines.ReadBits(16), BitsOf(0x8001));  // wraps from word 63 to word 0
    EXPECT_EQ(lines.ReadBits(16), BitsOf(0xFFFF));

    lines.Deselect();
    // Deselecting puts data out back to 1, the level seen at power-on.
    EXPECT_EQ(lines.DataOut(), 1);
}

// Only a rising clock edge while selected counts; a held clock or a select under a high clock does not.
TEST_F(EepromLinesTest, OnlyRisingEdgesShiftBitsIn) {
    korvex::Eeprom const& chip = M().eeprom;
    lines.Set(1, 0, 1);
    lines.Set(1, 1, 1);  // start bit
    // The clock stays high here, so these writes make no new edge and bit_count stays at 0.
    lines.Set(1, 1, 1);
    lines.Set(1, 1, 0);
    EXPECT_EQ(chip.started, 1);
    EXPECT_EQ(chip.bit_count, 0u);
    lines.Clock(1);
    EXPECT_EQ(chip.bit_count, 1u);

    // Deselecting with the clock high and then selecting again makes no rising edge, and the start
    // state is lost.
    lines.Set(0, 1, 1);
    lines.Set(1, 1, 1);  // selected while the clock is already high
    EXPECT_EQ(chip.started, 0);
    EXPECT_EQ(chip.selected, 1);
}

}  // namespace
