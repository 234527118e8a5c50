/*
 * Checks the core's flag support routines directly, without instruction decoding. Each table row
 * gets a fresh Z80 on a flat bus, seeded with A and F (or HL and F, or BC, DE, HL and one memory
 * byte). It then runs one lambda that calls a routine and compares the results exactly, F bits 5
 * and 3 included. The digit-rotation test instead chains state: RLD works on the memory byte and
 * the carry that RRD left behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sound/z80.h"
#include "sound/z80_flags.h"
#include "z80_test_bus.h"

using korvex::Z80;

namespace {

// Short names for the flag bit constants, so each expected F reads as a sum of named bits.
constexpr uint8_t S = korvex::kFlagS, Z = korvex::kFlagZ, F5 = korvex::kFlag5, H = korvex::kFlagH,
                  F3 = korvex::kFlag3, PV = korvex::kFlagPV, N = korvex::kFlagN, C = korvex::kFlagC;

// One row: A and F before, the routine to run, then A and F after.
struct FlagCase {
    const char* name;
    uint8_t a, f;
    // By the case names and results, the Alu8 rows pick the operation by index: 0 ADD, 1 ADC, 2
    // SUB, 3 SBC, 4 AND, 5 XOR, 6 OR, 7 CP. The DAA rows run an ALU step first, so DAA sees the
    // flags it leaves.
    std::function<void(Z80&)> operation;
    // want_f is compared in full. For example, ADD 7F+01 gives 0x80: S from bit 7, H from the
    // carry out of the low nibble, PV because two positives summed to a negative, and bits 5 and 3
    // clear as in 0x80.
    uint8_t want_a, want_f;
};

// A and F before and after one support routine.
const FlagCase kCases[] = {
    {"ADD 7F+01 overflows", 0x7F, 0, [](Z80& z) { z.Alu8(0, 0x01); }, 0x80, S | H | PV},
    {"ADD carry out and zero", 0x80, 0, [](Z80& z) { z.Alu8(0, 0x80); }, 0x00, Z | PV | C},
    {"ADC adds the carry", 0x0E, C, [](Z80& z) { z.Alu8(1, 0x01); }, 0x10, H},
    {"SUB 00-01 borrows", 0x00, 0, [](Z80& z) { z.Alu8(2, 0x01); }, 0xFF, S | F5 | H | F3 | N | C},
    {"SUB 80-01 overflows", 0x80, 0, [](Z80& z) { z.Alu8(2, 0x01); }, 0x7F, F5 | H | F3 | PV | N},
    {"SBC subtracts the carry", 0x10, C, [](Z80& z) { z.Alu8(3, 0x0F); }, 0x00, Z | H | N},
    {"SUB 28 takes 5,3 from the result", 0x00, 0, [](Z80& z) { z.Alu8(2, 0x28); }, 0xD8, S | H | F3 | N | C},
    {"CP 28 takes 5,3 from the operand", 0x00, 0, [](Z80& z) { z.Alu8(7, 0x28); }, 0x00, S | F5 | H | F3 | N | C},
    {"CP equal keeps A", 0x42, 0, [](Z80& z) { z.Alu8(7, 0x42); }, 0x42, Z | N},
    {"AND sets H and parity", 0xFF, C, [](Z80& z) { z.Alu8(4, 0x0F); }, 0x0F, H | F3 | PV},
    {"XOR to zero", 0x55, C | N | H, [](Z80& z) { z.Alu8(5, 0x55); }, 0x00, Z | PV},
    {"OR odd parity", 0x00, C, [](Z80& z) { z.Alu8(6, 0x01); }, 0x01, 0},
    {"INC FF wraps, keeps C", 0xFF, C, [](Z80& z) { z.a = z.Inc8(z.a); }, 0x00, Z | H | C},
    {"INC 7F overflows", 0x7F, 0, [](Z80& z) { z.a = z.Inc8(z.a); }, 0x80, S | H | PV},
    {"DEC 80 overflows", 0x80, 0, [](Z80& z) { z.a = z.Dec8(z.a); }, 0x7F, F5 | H | F3 | PV | N},
    {"DEC 01 to zero keeps C", 0x01, C, [](Z80& z) { z.a = z.Dec8(z.a); }, 0x00, Z | N | C},
    {"RLC", 0x81, 0, [](Z80& z) { z.a = z.RotShift(0, z.a); }, 0x03, PV | C},
    {"RRC", 0x01, 0, [](Z80& z) { z.a = z.RotShift(1, z.a); }, 0x80, S | C},
    {"RL takes the carry in", 0x80, C, [](Z80& z) { z.a = z.RotShift(2, z.a); }, 0x01, C},
    {"RR takes the carry in", 0x01, C, [](Z80& z) { z.a = z.RotShift(3, z.a); }, 0x80, S | C},
    {"SLA", 0x80, 0, [](Z80& z) { z.a = z.RotShift(4, z.a); }, 0x00, Z | PV | C},
    {"SRA keeps bit 7", 0x81, 0, [](Z80& z) { z.a = z.RotShift(5, z.a); }, 0xC0, S | PV | C},
    {"SLL shifts in 1", 0x80, 0, [](Z80& z) { z.a = z.RotShift(6, z.a); }, 0x01, C},
    {"SRL", 0x01, 0, [](Z80& z) { z.a = z.RotShift(7, z.a); }, 0x00, Z | PV | C},
    {"RLCA keeps S Z PV", 0x80, S | Z | PV | H | N, [](Z80& z) { z.RotateA(0); }, 0x01, S | Z | PV | C},
    {"RRA 5,3 from new A", 0x51, 0, [](Z80& z) { z.RotateA(3); }, 0x28, F5 | F3 | C},
    {"DAA after 15+27", 0x15, 0, [](Z80& z) { z.Alu8(0, 0x27), z.Daa(); }, 0x42, H | PV},
    {"DAA after 42-15", 0x42, 0, [](Z80& z) { z.Alu8(2, 0x15), z.Daa(); }, 0x27, F5 | PV | N},
    {"DAA above 99 sets C", 0x9A, 0, [](Z80& z) { z.Daa(); }, 0x00, Z | H | PV | C},
    {"CPL", 0x5A, S | Z | PV | C, [](Z80& z) { z.Cpl(); }, 0xA5, S | Z | F5 | H | PV | N | C},
    {"SCF 5,3 from A", 0x28, Z | H | N, [](Z80& z) { z.Scf(); }, 0x28, Z | F5 | F3 | C},
    {"CCF moves C into H", 0x00, C | N, [](Z80& z) { z.Ccf(); }, 0x00, H},
    {"CCF without carry sets C", 0x00, 0, [](Z80& z) { z.Ccf(); }, 0x00, C},
    {"NEG 80 overflows", 0x80, 0, [](Z80& z) { z.Neg(); }, 0x80, S | PV | N | C},
    {"NEG 00 no carry", 0x00, C, [](Z80& z) { z.Neg(); }, 0x00, Z | N},
    {"NEG 01", 0x01, 0, [](Z80& z) { z.Neg(); }, 0xFF, S | F5 | H | F3 | N | C},
    {"BIT 3 clear gives Z and PV", 0x00, C, [](Z80& z) { z.BitFlags(3, 0xF7, 0x00); }, 0x00, Z | H | PV | C},
    {"BIT 7 set gives S, 5,3 from second", 0x00, 0, [](Z80& z) { z.BitFlags(7, 0x80, 0x28); }, 0x00,
     S | F5 | H | F3},
    {"LD A,I copies IFF2", 0x00, C, [](Z80& z) { z.iff2 = 1, z.LdAIR(0x00); }, 0x00, Z | PV | C},
    {"LD A,R without IFF2", 0x00, 0, [](Z80& z) { z.iff2 = 0, z.LdAIR(0x88); }, 0x88, S | F3},
};

TEST(Z80Flags, SupportRoutinesSetAAndF) {
    z80test::FlatBus bus;
    // The rows share one bus, but each gets its own Z80, so no register state carries from row to
    // row.
    for (FlagCase const& flag_case : kCases) {
        Z80 z;
        z.bus = &bus;
        z.a = flag_case.a;
        z.f = flag_case.f;
        flag_case.operation(z);
        EXPECT_EQ(z.a, flag_case.want_a) << flag_case.name;
        // On failure the actual F is printed in hex to compare against the named bits.
        EXPECT_EQ(z.f, flag_case.want_f) << flag_case.name << ": F " << std::hex << int(z.f);
    }
}

// HL and F are seeded and compared; A is left at the Z80's default.
struct WordCase {
    const char* name;
    uint16_t hl;
    uint8_t f;
    std::function<void(Z80&)> operation;
    uint16_t want_hl;
    uint8_t want_f;
};

// Example: 0xFFFF + 0x2801 = 0x12800, which leaves HL 0x2800 with C. Bits 5 and 3 come from the
// high byte 0x28, H comes from the carry out of bit 11, N is cleared, and S, Z and PV are kept
// from the input, as the first row also shows.
const WordCase kWordCases[] = {
    {"ADD HL half carry from bit 11", 0x0FFF, S | Z | PV, [](Z80& z) { z.Add16(0, 0x0001); }, 0x1000, S | Z | PV | H},
    {"ADD HL carry, 5,3 from high byte", 0xFFFF, N, [](Z80& z) { z.Add16(0, 0x2801); }, 0x2800, F5 | F3 | H | C},
    {"ADC HL overflow", 0x7FFF, C, [](Z80& z) { z.Adc16(0x0000); }, 0x8000, S | H | PV},
    {"ADC HL to zero", 0xFFFF, 0, [](Z80& z) { z.Adc16(0x0001); }, 0x0000, Z | H | C},
    {"SBC HL borrow", 0x0000, C, [](Z80& z) { z.Sbc16(0x0000); }, 0xFFFF, S | F5 | H | F3 | N | C},
    {"SBC HL overflow", 0x8000, 0, [](Z80& z) { z.Sbc16(0x0001); }, 0x7FFF, F5 | H | F3 | PV | N},
};

TEST(Z80Flags, SixteenBitArithmetic) {
    z80test::FlatBus bus;
    for (WordCase const& word_case : kWordCases) {
        Z80 z;
        z.bus = &bus;
        z.SetPair(2, 0, word_case.hl);
        z.f = word_case.f;
        word_case.operation(z);
        EXPECT_EQ(z.GetPair(2, 0), word_case.want_hl) << word_case.name;
        EXPECT_EQ(z.f, word_case.want_f) << word_case.name << ": F " << std::hex << int(z.f);
    }
}

// Add16 with 2 sends the sum to IY. 0x8000 + 0x8000 wraps to 0 with C and no carry out of bit 11,
// and the untouched HL shows the result went nowhere else.
TEST(Z80Flags, AddToIndexRegisterLeavesHL) {
    z80test::FlatBus bus;
    Z80 z;
    z.bus = &bus;
    z.SetPair(2, 0, 0x1111);
    z.iy = 0x8000;
    z.Add16(2, 0x8000);
    EXPECT_EQ(z.iy, 0x0000);
    EXPECT_EQ(z.GetPair(2, 0), 0x1111);
    EXPECT_EQ(z.f, C);
}

// RRD on A 0x12 and byte 0x34 gives A 0x14 and byte 0x23. RLD then takes A 0x80 and that 0x23 to A
// 0x82 and byte 0x30. In both steps PV is even parity (two set bits) and C is kept from the F the
// test set.
TEST(Z80Flags, DigitRotationsMoveNibblesBetweenAAndMemory) {
    z80test::FlatBus bus;
    Z80 z;
    z.bus = &bus;
    z.SetPair(2, 0, 0x4000);
    bus.memory[0x4000] = 0x34;
    z.a = 0x12;
    z.f = C;
    z.Rrd();
    EXPECT_EQ(z.a, 0x14);
    EXPECT_EQ(bus.memory[0x4000], 0x23);
    EXPECT_EQ(z.f, PV | C);
    z.a = 0x80;
    z.Rld();
    EXPECT_EQ(z.a, 0x82);
    EXPECT_EQ(bus.memory[0x4000], 0x30);
    EXPECT_EQ(z.f, S | PV | C);
}

// One step of LDI/LDD or CPI/CPD. step is +1 or -1 and moves HL, and for moves also DE.
// want_repeat is what the routine returns.
struct BlockCase {
    const char* name;
    bool compare;  // CPI family, else LDI
    int step;
    uint16_t bc;
    uint8_t a, memory, f;
    bool want_repeat;
    uint16_t want_bc;
    uint8_t want_f;
};

// Bits 5 and 3 in move rows come from value+A: for LDD, 0x02 + 0x08 = 0x0A sets bit 1 (F5) and bit
// 3 (F3). In CPDR, 0x10 - 0x01 = 0x0F borrows H, and 0x0F - 1 = 0x0E sets both. PV reflects BC
// nonzero after the decrement, so BC 0 wraps to 0xFFFF with PV set.
const BlockCase kBlockCases[] = {
    {"LDI last byte stops", false, 1, 0x0001, 0x00, 0x00, S | Z | C, false, 0x0000, S | Z | C},
    {"LDIR from BC 0 wraps", false, 1, 0x0000, 0x00, 0x00, 0, true, 0xFFFF, PV},
    {"LDD 5,3 from value+A", false, -1, 0x0005, 0x08, 0x02, 0, true, 0x0004, F5 | F3 | PV},
    {"CPIR match stops", true, 1, 0x0005, 0x42, 0x42, C, false, 0x0004, Z | PV | N | C},
    {"CPDR no match repeats", true, -1, 0x0005, 0x10, 0x01, 0, true, 0x0004, F5 | H | F3 | PV | N},
};

TEST(Z80Flags, BlockMoveAndCompareSteps) {
    for (BlockCase const& block : kBlockCases) {
        // A fresh bus per row keeps one row's write at 0x5000 out of the next.
        z80test::FlatBus bus;
        Z80 z;
        z.bus = &bus;
        z.SetPair(0, 0, block.bc);
        // DE is the move destination and HL the source, both away from each other so the checks
        // cannot overlap.
        z.SetPair(1, 0, 0x5000);
        z.SetPair(2, 0, 0x4000);
        bus.memory[0x4000] = block.memory;
        z.a = block.a;
        z.f = block.f;
        bool repeat = block.compare ? z.Cpi(block.step, true) : z.Ldi(block.step, true);
        EXPECT_EQ(repeat, block.want_repeat) << block.name;
        EXPECT_EQ(z.GetPair(0, 0), block.want_bc) << block.name;
        EXPECT_EQ(z.f, block.want_f) << block.name << ": F " << std::hex << int(z.f);
        // HL moves by step in both families.
        EXPECT_EQ(z.GetPair(2, 0), uint16_t(0x4000 + block.step)) << block.name;
        // Only moves write the destination and advance DE.
        if (!block.compare) {
            EXPECT_EQ(bus.memory[0x5000], block.memory) << block.name;
            EXPECT_EQ(z.GetPair(1, 0), uint16_t(0x5000 + block.step)) << block.name;
        }
        // A is unchanged by both moves and compares.
        EXPECT_EQ(z.a, block.a) << block.name;
    }
}

}  // namespace
