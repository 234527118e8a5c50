// The decoder against the assembler's own disassembly of forms.s, and its text and control
// flow for a table of instructions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tools/ornast/m68k_decode.h"

using namespace ornast;

namespace {

// The words at 0x100, followed by a zero word.
ProgramImage Image(std::initializer_list<uint16_t> words) {
    // Bytes below 0x100 are zero. The words go in big-endian.
    uint32_t at = 0x100;
    // Two extra bytes make the trailing zero word, which serves as a displacement when the case
    // gives none, as for beq.w.
    std::vector<uint8_t> bytes(at + 2 * words.size() + 2, 0);
    for (uint16_t word : words) {
        bytes[at++] = uint8_t(word >> 8);
        bytes[at++] = uint8_t(word);
    }
    return ProgramImage(bytes);
}

}  // namespace

TEST(Decode, LengthsAgreeWithTheAssembler) {
    ProgramImage image;
    std::string error;
    ASSERT_TRUE(read_program_binary(VTRL_FORMS_BIN, image, error)) << error;
    std::ifstream listing(VTRL_FORMS_LISTING);
    std::string line;
    // Matches listing lines with a hex address, a colon and tab, the hex bytes, a tab, then a
    // mnemonic, and captures the address.
    std::regex instruction(R"(^\s*([0-9a-f]+):\t[0-9a-f ]+\t\S)");
    std::vector<uint32_t> starts;
    while (std::getline(listing, line)) {
        std::smatch match;
        if (std::regex_search(line, match, instruction)) starts.push_back(uint32_t(std::stoul(match[1], nullptr, 16)));
    }
    // Fewer than about a hundred listed instructions would mean the listing was not read or
    // parsed.
    ASSERT_GT(starts.size(), 100u);
    uint32_t address = 0;
    for (uint32_t expected : starts) {
        // Each decoded length must carry the walk onto the next listed address, so a wrong length
        // shows at the instruction after it.
        ASSERT_EQ(address, expected) << "the instruction before it has the wrong length";
        Instruction in;
        ASSERT_TRUE(decode_m68k(image, address, in)) << std::hex << address;
        address = in.next();
    }
    // The last instruction must end exactly at the end of the image.
    EXPECT_EQ(address, image.size());
}

// Targets are worked from the address after the opcode word, 0x102. For bne.s with 0x66FE the byte
// displacement -2 gives 0x100. For bsr.w with displacement 0x10 the target is 0x112. For jmp
// $8000.w the short address sign-extends to 0xFFFF8000.
TEST(Decode, TextFlowAndTargets) {
    const struct {
        std::initializer_list<uint16_t> words;
        const char* text;
        uint32_t length;
        Flow flow;
        bool has_target;
        uint32_t target;
    } cases[] = {
        {{0x46FC, 0x2700}, "move.w #$2700,sr", 4, Flow::EndsBlock, false, 0},
        {{0x027C, 0xF8FF}, "andi.w #$F8FF,sr", 4, Flow::EndsBlock, false, 0},
        {{0x007C, 0x0700}, "ori.w #$700,sr", 4, Flow::Next, false, 0},
        {{0x4E72, 0x2000}, "stop #$2000", 4, Flow::EndsBlock, false, 0},
        {{0x6700}, "beq.w $000102", 4, Flow::Branch, true, 0x102},  // displacement word 0
        {{0x66FE}, "bne.s $000100", 2, Flow::Branch, true, 0x100},
        {{0x6000, 0xFFFE}, "bra.w $000100", 4, Flow::Jump, true, 0x100},
        {{0x6100, 0x0010}, "bsr.w $000112", 4, Flow::Call, true, 0x112},
        {{0x51C8, 0xFFFE}, "dbf d0,$000100", 4, Flow::Loop, true, 0x100},
        {{0x4E90}, "jsr (a0)", 2, Flow::Call, false, 0},
        {{0x4EB9, 0x0012, 0x3456}, "jsr $123456", 6, Flow::Call, true, 0x123456},
        {{0x4EF8, 0x8000}, "jmp $8000.w", 4, Flow::Jump, true, 0xFFFF8000},
        {{0x4EFB, 0x1006}, "jmp $000108(pc,d1.w)", 4, Flow::Jump, false, 0},
        {{0x4EFA, 0xFFFE}, "jmp $000100(pc)", 4, Flow::Jump, true, 0x100},
        {{0x4EC0}, "jmp d0", 2, Flow::Leaves, false, 0},  // not a 68000 form: the interpreter's
        {{0x4E75}, "rts", 2, Flow::Return, false, 0},
        {{0x4E73}, "rte", 2, Flow::Return, false, 0},
        {{0x4E77}, "rtr", 2, Flow::Leaves, false, 0},
        {{0x4E43}, "trap #$3", 2, Flow::Trap, false, 0},
        {{0x48E7, 0xC080}, "movem.l d0-d1/a0,-(a7)", 4, Flow::Next, false, 0},
        {{0x4CDF, 0x0103}, "movem.l (a7)+,d0-d1/a0", 4, Flow::Next, false, 0},
        {{0x4AFC, 0x1234}, "tas.b #$34", 4, Flow::Next, false, 0},  // ILLEGAL runs as TAS here
        {{0xA123}, "dc.w $A123", 2, Flow::Leaves, false, 0},
        {{0xF123}, "dc.w $F123", 2, Flow::Leaves, false, 0},
        {{0x0E00, 0x0012}, "dc.w $0E00", 4, Flow::Leaves, false, 0},
        {{0x3030, 0x10FE}, "move.w -$2(a0,d1.w),d0", 4, Flow::Next, false, 0},
        {{0x203B, 0x0006}, "move.l $000108(pc,d0.w),d0", 4, Flow::Next, false, 0},
    };
    // Every case is decoded at 0x100 in its own image, so targets are relative to that address.
    for (const auto& c : cases) {
        ProgramImage image = Image(c.words);
        Instruction in;
        ASSERT_TRUE(decode_m68k(image, 0x100, in)) << c.text;
        EXPECT_EQ(disassemble_m68k(in), c.text);
        EXPECT_EQ(in.length, c.length) << c.text;
        EXPECT_EQ(int(in.flow), int(c.flow)) << c.text;
        EXPECT_EQ(in.has_target, c.has_target) << c.text;
        // The target is compared only where one is expected.
        if (c.has_target) {
            EXPECT_EQ(in.target, c.target) << c.text;
        }
    }
}

TEST(Decode, RefusesWhatTheImageDoesNotHoldWhole) {
    // JSR abs.L needs six bytes, but the image holds four.
    ProgramImage image(std::vector<uint8_t>{0x4E, 0xB9, 0x00, 0x12});  // JSR abs.L missing its last word
    Instruction in;
    // An odd address is refused.
    EXPECT_FALSE(decode_m68k(image, 1, in));  // odd
    // Refused because the instruction's last word lies past the end of the image.
    EXPECT_FALSE(decode_m68k(image, 0, in));
    // An address at the image's end holds no opcode.
    EXPECT_FALSE(decode_m68k(image, image.size(), in));
}
