// The translator's Z80 decoder: text, length, charges, refresh count and control flow for a
// table of instructions, and instructions cut off by the end of the program.
#include <gtest/gtest.h>

#include <vector>

#include "tools/ornast/z80_decode.h"

using namespace ornast;

namespace {

// The address every case decodes from; the image holds only zeros below it, so the bytes under
// test are the last thing in it.
constexpr uint16_t kAt = 0x100;

// The bytes at 0x100, in an image that ends right after them.
ProgramImage Image(const std::vector<uint8_t>& bytes) {
    // Padding the front with kAt zero bytes puts the first test byte at index 0x100, and the image
    // ends right after the last one, so any read past the given bytes falls outside the image.
    std::vector<uint8_t> image(kAt, 0);
    image.insert(image.end(), bytes.begin(), bytes.end());
    return ProgramImage(image);
}

}  // namespace

// Each case gives the bytes, the expected text, the cycles charged when a condition fails or
// nothing branches, the cycles when it is taken, the refresh count and the flow kind. For example,
// DJNZ charges 8 when not taken and 13 when taken, and its offset FE, counted from 0x102, lands
// back on 0x100.
TEST(Z80Decode, TextChargesAndFlow) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
        uint32_t cycles, taken;
        int refresh;
        Z80Flow flow;
        uint16_t target;
    } cases[] = {
        {{0x00}, "NOP", 4, 4, 1, Z80Flow::Next, 0},
        {{0xDD, 0x7E, 0x05}, "LD A,(IX+05H)", 19, 19, 2, Z80Flow::Next, 0},
        {{0xFD, 0x34, 0xFE}, "INC (IY-02H)", 23, 23, 2, Z80Flow::Next, 0},
        {{0xDD, 0x36, 0x02, 0x7F}, "LD (IX+02H),7FH", 19, 19, 2, Z80Flow::Next, 0},
        {{0xDD, 0x66, 0x01}, "LD H,(IX+01H)", 19, 19, 2, Z80Flow::Next, 0},
        {{0xDD, 0x65}, "LD IXH,IXL", 8, 8, 2, Z80Flow::Next, 0},
        {{0xDD, 0x00}, "(1 unused prefix) NOP", 8, 8, 2, Z80Flow::Next, 0},
        {{0xFD, 0xDD, 0x21, 0x34, 0x12}, "(1 unused prefix) LD IX,1234H", 18, 18, 3, Z80Flow::Next, 0},
        {{0xCB, 0x46}, "BIT 0,(HL)", 12, 12, 2, Z80Flow::Next, 0},
        {{0xCB, 0xC6}, "SET 0,(HL)", 15, 15, 2, Z80Flow::Next, 0},
        {{0xDD, 0xCB, 0x03, 0x46}, "BIT 0,(IX+03H)", 20, 20, 3, Z80Flow::Next, 0},
        {{0xFD, 0xCB, 0x03, 0xC0}, "SET 0,(IY+03H),B", 23, 23, 3, Z80Flow::Next, 0},
        {{0xED, 0x5A}, "ADC HL,DE", 15, 15, 2, Z80Flow::Next, 0},
        {{0xED, 0x43, 0x00, 0x90}, "LD (9000H),BC", 20, 20, 2, Z80Flow::Next, 0},
        {{0xED, 0x5F}, "LD A,R", 9, 9, 2, Z80Flow::Next, 0},
        {{0xED, 0x00}, "NOP (ED 00H)", 8, 8, 2, Z80Flow::Next, 0},
        {{0xED, 0xB0}, "LDIR", 16, 21, 2, Z80Flow::Repeat, 0},
        {{0xED, 0xB9}, "CPDR", 16, 21, 2, Z80Flow::Repeat, 0},
        {{0x10, 0xFE}, "DJNZ 0100H", 8, 13, 1, Z80Flow::Branch, 0x100},
        {{0x20, 0x10}, "JR NZ,0112H", 7, 12, 1, Z80Flow::Branch, 0x112},
        {{0xFA, 0x34, 0x12}, "JP M,1234H", 10, 10, 1, Z80Flow::Branch, 0x1234},
        {{0x18, 0x80}, "JR 0082H", 12, 12, 1, Z80Flow::Jump, 0x82},
        {{0xC4, 0x34, 0x12}, "CALL NZ,1234H", 10, 17, 1, Z80Flow::Call, 0x1234},
        {{0xF7}, "RST 30H", 11, 11, 1, Z80Flow::Call, 0x30},
        {{0xC0}, "RET NZ", 5, 11, 1, Z80Flow::ReturnIf, 0},
        {{0xED, 0x4D}, "RETI", 14, 14, 2, Z80Flow::Return, 0},
        {{0xDD, 0xE9}, "JP (IX)", 8, 8, 2, Z80Flow::Computed, 0},
        {{0xFB}, "EI", 4, 4, 1, Z80Flow::Stop, 0},
        {{0x76}, "HALT", 4, 4, 1, Z80Flow::Stop, 0},
        {{0xDB, 0x10}, "IN A,(10H)", 11, 11, 1, Z80Flow::Port, 0},
        {{0xED, 0xB3}, "OTIR", 16, 21, 2, Z80Flow::Port, 0},
    };
    // Every case decodes at kAt from a fresh image, so one case's bytes never reach another.
    for (const auto& c : cases) {
        Z80Instruction in;
        ASSERT_TRUE(decode_z80(Image(c.bytes), kAt, in)) << c.text;
        EXPECT_EQ(disassemble_z80(in), c.text);
        EXPECT_EQ(in.length, c.bytes.size()) << c.text;
        EXPECT_EQ(in.cycles, c.cycles) << c.text;
        EXPECT_EQ(in.taken_cycles, c.taken) << c.text;
        EXPECT_EQ(in.refresh, c.refresh) << c.text;
        EXPECT_EQ(in.flow, c.flow) << c.text;
        // A zero target marks a case with nothing to check, so in.target is compared only for
        // branches, jumps and calls whose destination is nonzero.
        if (c.target) {
            EXPECT_EQ(in.target, c.target) << c.text;
        }
    }
}

// Each byte run stops partway through an instruction: a lone DD prefix, LD HL with one of its two
// address bytes, an indexed CB with no opcode, a lone ED, and two prefixes with nothing after.
// decode_z80 must return false for each rather than read past the image.
TEST(Z80Decode, InstructionsCutOffByTheEndAreNone) {
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{0xDD}, {0x21, 0x34}, {0xDD, 0xCB, 0x05},
                                             {0xED}, {0xFD, 0xFD}}) {
        Z80Instruction in;
        // The message names the case by its first byte and its length.
        EXPECT_FALSE(decode_z80(Image(bytes), kAt, in)) << int(bytes[0]) << " of " << bytes.size() << " bytes";
    }
}
