// The 68000 record: status register, bus access, address decoding, exceptions, interrupts,
// the subtraction flags and the 'M68K' state chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/m68k.h"
#include "board/state_stream.h"
#include "board/support/flat_bus.h"

namespace {

using korvex::M68K;
using korvex::Operand;

// Program space answers from its own memory through Fetch16 (no fetch pages), so tests can
// tell the two spaces apart.
class SplitBus : public FlatBus {
public:
    // Every fetch page is nulled, so nothing left in FlatBus's page table can serve program reads
    // and each one reaches the Fetch16 override below.
    SplitBus() {
        for (auto& page : fetch_pages) page = nullptr;
    }
    // Builds a big-endian word from the separate program array, with the high byte at the address
    // and the low byte at the next one. Both indexes are masked with kMask, so a word at the last
    // byte wraps to byte 0. With 0xA1 and 0xB2 at 0x200 and 0x201 it returns 0xA1B2.
    uint16_t Fetch16(uint32_t address) override {
        return uint16_t(program[address & kMask] << 8 | program[(address + 1) & kMask]);
    }
    // Stores each word high byte first and steps two bytes per word. It writes only program, never
    // FlatBus memory, which lets a test put different words at the same address in the two spaces.
    void LoadProgram(uint32_t address, std::vector<uint16_t> const& words) {
        for (uint16_t w : words) {
            program[address & kMask] = uint8_t(w >> 8);
            program[(address + 1) & kMask] = uint8_t(w);
            address += 2;
        }
    }
    // Zero-filled, kSize bytes long and indexed with the same kMask as the reads above.
    std::vector<uint8_t> program = std::vector<uint8_t>(kSize, 0);
};

// bus is declared before cpu, so it is built first and destroyed last, and the pointer stored in
// cpu.bus stays valid for the whole test.
struct ContextTest : testing::Test {
    SplitBus bus;
    M68K cpu;
    ContextTest() { cpu.bus = &bus; }
};

// Each single-flag row pins one bit: C 0, V 1, Z 2, N 3, X 4, S 13, T 15, and the mask in bits
// 8-10. The all-set row adds them: 0x8000 + 0x2000 + 0x0700 + 0x1F = 0xA71F, the same value used
// below as the set of real bits.
TEST(M68kStatusRegister, PacksFlagBytesIntoTheirBits) {
    struct Case {
        uint8_t c, v, z, n, x, s, t, mask;
        uint16_t packed;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0x0000}, {1, 0, 0, 0, 0, 0, 0, 0, 0x0001}, {0, 1, 0, 0, 0, 0, 0, 0, 0x0002},
        {0, 0, 1, 0, 0, 0, 0, 0, 0x0004}, {0, 0, 0, 1, 0, 0, 0, 0, 0x0008}, {0, 0, 0, 0, 1, 0, 0, 0, 0x0010},
        {0, 0, 0, 0, 0, 1, 0, 0, 0x2000}, {0, 0, 0, 0, 0, 0, 1, 0, 0x8000}, {0, 0, 0, 0, 0, 0, 0, 5, 0x0500},
        {1, 1, 1, 1, 1, 1, 1, 7, 0xA71F},
    };
    for (Case const& k : cases)
        EXPECT_EQ(korvex::PackStatusRegister(k.c, k.v, k.z, k.n, k.x, k.s, k.t, k.mask), k.packed) << k.packed;
}

// a7 and other_sp start with distinct values, so an exchange shows as 0x2222 in a7 and 0x1111 in
// other_sp, and a write that leaves S as it was must keep both.
TEST_F(ContextTest, StatusRegisterWritesKeepOnlyRealBitsAndSwapStacksOnAChangeOfS) {
    struct Case {
        uint8_t s_before;
        uint16_t written;
        uint16_t read_back;
        bool swapped;
    };
    const Case cases[] = {
        {1, 0xFFFF, 0xA71F, false},  // bits outside 0xA71F vanish
        {1, 0x0000, 0x0000, true},   // supervisor to user
        {0, 0x2700, 0x2700, true},   // user to supervisor
        {0, 0x00E0, 0x0000, false},  // bits 5-7 do not exist
    };
    // In the first row S stays 1 because 0xFFFF has bit 13 set, so only the masking is visible. In
    // the last row S stays 0 and none of 0x00E0 survives.
    for (Case const& k : cases) {
        // S is set on the field directly, not through SetStatusRegister, so preparing a row cannot
        // itself exchange the stack pointers.
        cpu.s = k.s_before;
        cpu.a[7] = 0x1111;
        cpu.other_sp = 0x2222;
        cpu.SetStatusRegister(k.written);
        EXPECT_EQ(cpu.StatusRegister(), k.read_back) << k.written;
        EXPECT_EQ(cpu.a[7], k.swapped ? 0x2222u : 0x1111u) << k.written;
        EXPECT_EQ(cpu.other_sp, k.swapped ? 0x1111u : 0x2222u) << k.written;
    }
}

TEST_F(ContextTest, ConditionCodeWritesChangeOnlyTheFiveFlags) {
    // 0x2700 sets S and mask 7. Writing 0xFFFF to the condition codes then adds only 0x1F, leaving
    // T clear and the upper byte at 0x27.
    cpu.SetStatusRegister(0x2700);
    cpu.SetConditionCodes(0xFFFF);
    EXPECT_EQ(cpu.StatusRegister(), 0x271F);
}

// The first long in program space, 0x00012000, becomes a7 and the second, 0x400, becomes pc. The
// 0xDEAD words at the same addresses in data space would show up if Reset read there.
TEST_F(ContextTest, ResetTakesStackAndPcFromProgramSpace) {
    bus.LoadProgram(0, {0x0001, 0x2000, 0x0000, 0x0400});
    bus.Load(0, {0xDEAD, 0xDEAD, 0xDEAD, 0xDEAD});  // data space must not be used
    cpu.d[3] = 5;
    cpu.a[2] = 6;
    cpu.pending_level = 4;
    cpu.stopped = 1;
    // 0x801F sets T and all five flags with S clear. The expected 0x2700 therefore shows Reset
    // clearing T and the flags, setting S and raising the mask to 7, besides zeroing the
    // registers, other_sp, pending_level and stopped.
    cpu.SetStatusRegister(0x801F);
    cpu.Reset(true);
    EXPECT_EQ(cpu.a[7], 0x00012000u);
    EXPECT_EQ(cpu.pc, 0x400u);
    EXPECT_EQ(cpu.other_sp, 0u);
    EXPECT_EQ(cpu.d[3], 0u);
    EXPECT_EQ(cpu.a[2], 0u);
    EXPECT_EQ(cpu.pending_level, 0);
    EXPECT_EQ(cpu.stopped, 0);
    EXPECT_EQ(cpu.StatusRegister(), 0x2700);
}

TEST_F(ContextTest, AccessesKeep24BitsAndDropBit0OfWords) {
    // Size codes are 0 byte, 1 word and 2 long. 0x01000101 loses its top byte to the 24-bit mask,
    // giving 0x000101, and a word access also clears bit 0.
    cpu.Write(0x01000101, 1, 0xABCD);  // odd word lands on the even address below
    EXPECT_EQ(bus.Word(0x100), 0xABCD);
    bus.Poke16(0xFFFFFE, 0x1234);
    bus.Poke16(0, 0x5678);
    // The long is read as two words: the high word from 0xFFFFFE and the low word from 0x1000000,
    // which the 24-bit mask turns into 0.
    EXPECT_EQ(cpu.Read(0xFFFFFE, 2), 0x12345678u);  // low word wraps to address 0
    // 0x10000FF masks to 0xFF, a byte nothing has written, so the read gives 0.
    EXPECT_EQ(cpu.Read(0x10000FF, 0), 0x00u);
    // A byte write keeps only the low 8 bits of 0x1FF.
    cpu.Write(0xFFFFFF, 0, 0x1FF);
    EXPECT_EQ(bus.memory[0xFFFFFF], 0xFF);

    // Fetch reads program space. Byte fetches keep bit 0 and pick the high byte at the even
    // address and the low byte at the odd one.
    bus.LoadProgram(0x200, {0xA1B2});
    EXPECT_EQ(cpu.Fetch(0x200, 0), 0xA1u);
    EXPECT_EQ(cpu.Fetch(0x201, 0), 0xB2u);
    cpu.pc = 0x201;  // an odd pc reads the word below and stays odd
    EXPECT_EQ(cpu.NextWord(), 0xA1B2);
    EXPECT_EQ(cpu.pc, 0x203u);
}

// Each row gives mode, register and size code and places its extension words at pc in program
// space. It then checks the operand's kind and value, how far pc moved, and the address register
// the mode changed.
TEST_F(ContextTest, DecodesEveryAddressingMode) {
    struct Case {
        const char* name;
        int mode, reg, size;
        std::vector<uint16_t> extension;
        Operand::Kind kind;
        uint32_t value;
        uint32_t pc_advance;
        int changed_register;  // address register changed by the mode, or -1
        uint32_t register_after;
    };
    // a0 = 0x1000, a6 = 0x6000, a7 = 0x7000, d1 = 0xFFFF0004, a2 = 0x00020000, pc = 0x400.
    const Case cases[] = {
        {"Dn", 0, 3, 1, {}, Operand::DataRegister, 3, 0, -1, 0},
        {"An", 1, 5, 1, {}, Operand::AddressRegister, 5, 0, -1, 0},
        {"(An)", 2, 0, 1, {}, Operand::Memory, 0x1000, 0, -1, 0},
        {"(An)+ byte", 3, 6, 0, {}, Operand::Memory, 0x6000, 0, 6, 0x6001},
        {"(A7)+ byte", 3, 7, 0, {}, Operand::Memory, 0x7000, 0, 7, 0x7002},
        {"(An)+ long", 3, 0, 2, {}, Operand::Memory, 0x1000, 0, 0, 0x1004},
        {"-(An) word", 4, 0, 1, {}, Operand::Memory, 0x0FFE, 0, 0, 0x0FFE},
        {"-(A7) byte", 4, 7, 0, {}, Operand::Memory, 0x6FFE, 0, 7, 0x6FFE},
        {"-(A6) byte", 4, 6, 0, {}, Operand::Memory, 0x5FFF, 0, 6, 0x5FFF},
        {"d16(An)", 5, 0, 1, {0xFFF0}, Operand::Memory, 0x0FF0, 2, -1, 0},
        {"d8(An,Dn.W)", 6, 0, 1, {0x1080}, Operand::Memory, 0x1000 - 0x80 + 4, 2, -1, 0},
        {"d8(An,Dn.L)", 6, 0, 1, {0x1810}, Operand::Memory, 0x1000 + 0x10 + 0xFFFF0004, 2, -1, 0},
        {"d8(An,An.W)", 6, 0, 1, {0xA700}, Operand::Memory, 0x1000, 2, -1, 0},  // bits 8-10 ignored
        {"d8(An,An.L)", 6, 0, 1, {0xA800}, Operand::Memory, 0x21000, 2, -1, 0},
        {"abs.W", 7, 0, 1, {0x8000}, Operand::Memory, 0xFFFF8000, 2, -1, 0},
        {"abs.L", 7, 1, 1, {0x00FF, 0x0010}, Operand::Memory, 0x00FF0010, 4, -1, 0},
        {"d16(PC)", 7, 2, 1, {0x0010}, Operand::ProgramMemory, 0x410, 2, -1, 0},
        {"d8(PC,Dn.W)", 7, 3, 1, {0x10FE}, Operand::ProgramMemory, 0x400 - 2 + 4, 2, -1, 0},
        {"#byte", 7, 4, 0, {0x12F0}, Operand::Immediate, 0xF0, 2, -1, 0},
        {"#word", 7, 4, 1, {0x8001}, Operand::Immediate, 0x8001, 2, -1, 0},
        {"#long", 7, 4, 2, {0x1234, 0x5678}, Operand::Immediate, 0x12345678, 4, -1, 0},
        {"mode 7 register 7", 7, 7, 1, {0x4321}, Operand::Immediate, 0x4321, 2, -1, 0},
    };
    // The registers and pc are set again for every row, because the (An)+ and -(An) rows move a0,
    // a6 and a7 and every extension word moves pc.
    for (Case const& k : cases) {
        cpu.a[0] = 0x1000;
        cpu.a[2] = 0x00020000;
        cpu.a[6] = 0x6000;
        cpu.a[7] = 0x7000;
        cpu.d[1] = 0xFFFF0004;
        cpu.pc = 0x400;
        // Rows without extension words leave an earlier row's words at 0x400, which they do not
        // read.
        bus.LoadProgram(0x400, k.extension);
        // Byte post-increment and pre-decrement of a7 step by 2 (0x7000 to 0x7002, and down to
        // 0x6FFE), while a6 steps by 1. In extension 0x1080, bits 12-14 pick d1 and bit 11 clear
        // takes its low word 0x0004. The low byte 0x80 is -128, giving 0x1000 - 0x80 + 4. With
        // 0x1810, bit 11 takes all of d1, and the 32-bit sum 0xFFFF1014 is not masked to 24 bits.
        Operand operand = cpu.DecodeAddress(k.mode, k.reg, k.size);
        EXPECT_EQ(operand.kind, k.kind) << k.name;
        // abs.W sign-extends 0x8000 to 0xFFFF8000. d16(PC) and d8(PC,Dn.W) count from 0x400, the
        // address of the extension word, and give ProgramMemory operands. #byte keeps the low byte
        // 0xF0 of its word, yet pc still moves by 2.
        EXPECT_EQ(operand.value, k.value) << k.name;
        EXPECT_EQ(cpu.pc, 0x400 + k.pc_advance) << k.name;
        if (k.changed_register >= 0) {
            EXPECT_EQ(cpu.a[k.changed_register], k.register_after) << k.name;
        }
    }
}

// A data-register write replaces only the bits of its size: a byte write of 0xFFFFFFAA changes
// only the low byte, and a word write only the low 16 bits. The address-register write stores the
// whole value. A byte read of that register returns only the low 8 bits of 0x8000, which are 0.
TEST_F(ContextTest, OperandsReadAndWriteTheirOwnWay) {
    cpu.d[2] = 0x11223344;
    cpu.WriteOperand({Operand::DataRegister, 2}, 0, 0xFFFFFFAA);
    EXPECT_EQ(cpu.d[2], 0x112233AAu);
    cpu.WriteOperand({Operand::DataRegister, 2}, 1, 0xBBBB);
    EXPECT_EQ(cpu.d[2], 0x1122BBBBu);
    cpu.WriteOperand({Operand::AddressRegister, 3}, 1, 0x8000);
    EXPECT_EQ(cpu.a[3], 0x8000u);  // all 32 bits
    EXPECT_EQ(cpu.ReadOperand({Operand::AddressRegister, 3}, 0), 0u);

    // Data and program space hold different words at 0x300, so each read shows which space it
    // used: Memory reads data and ProgramMemory reads program.
    bus.Poke16(0x300, 0x1111);
    bus.LoadProgram(0x300, {0x2222});
    EXPECT_EQ(cpu.ReadOperand({Operand::Memory, 0x300}, 1), 0x1111u);
    EXPECT_EQ(cpu.ReadOperand({Operand::ProgramMemory, 0x300}, 1), 0x2222u);
    // Writes to ProgramMemory and Immediate operands are dropped: data memory keeps 0x1111 and the
    // bus records no write at all.
    cpu.WriteOperand({Operand::ProgramMemory, 0x300}, 1, 0x9999);
    cpu.WriteOperand({Operand::Immediate, 0x300}, 1, 0x9999);
    EXPECT_EQ(bus.Word(0x300), 0x1111);
    EXPECT_TRUE(bus.writes.empty());
}

// Vector 36 sits at 36 * 4 = 144, written here as 32 * 4 + 4 * 4. Its data-space long holds the
// handler while program space holds 0xDEAD, so a read from the wrong space sends pc elsewhere.
TEST_F(ContextTest, ExceptionStacksOnTheSupervisorStackAndReadsTheVectorInDataSpace) {
    struct Case {
        uint8_t s;
        int new_mask;
        uint8_t mask_after;
    };
    // A new_mask of -1 keeps the old mask 3, and 6 replaces it. The rows cover entry from user
    // state (s 0) and from supervisor state (s 1).
    const Case cases[] = {{0, -1, 3}, {1, -1, 3}, {0, 6, 6}};
    for (Case const& k : cases) {
        // 0x8300 | 0x15 sets T, mask 3, X, Z and C, with S taken from the row. In user state a7 is
        // the user stack 0x3000 and other_sp the supervisor stack 0x8000; in supervisor state they
        // are the other way round, so both rows end on the same stacks.
        cpu.SetStatusRegister(0x8300 | (k.s << 13) | 0x15);
        cpu.a[7] = k.s ? 0x8000 : 0x3000;
        cpu.other_sp = k.s ? 0x3000 : 0x8000;
        // Cleared first, so the expectation below shows Exception setting it.
        cpu.jumped = 0;
        bus.Poke32(32 * 4 + 4 * 4, 0x00ABCDE0);  // vector 36 in data space
        bus.LoadProgram(32 * 4 + 4 * 4, {0xDEAD, 0xDEAD});
        cpu.Exception(36, 0x123456, k.new_mask);
        EXPECT_EQ(cpu.pc, 0x00ABCDE0u);
        EXPECT_EQ(cpu.s, 1);
        EXPECT_EQ(cpu.t, 0);
        EXPECT_EQ(cpu.mask, k.mask_after);
        EXPECT_EQ(cpu.jumped, 1);
        // The frame is 6 bytes under 0x8000: the old status word at 0x7FFA, still holding T and
        // the entry S, then the long pc at 0x7FFC.
        EXPECT_EQ(cpu.a[7], 0x8000u - 6) << "frame on the supervisor stack";
        EXPECT_EQ(cpu.other_sp, 0x3000u) << "user stack pointer kept aside";
        EXPECT_EQ(bus.Word(0x8000 - 6), 0x8315 | (k.s << 13)) << "status before the exception";
        EXPECT_EQ(bus.Long(0x8000 - 4), 0x123456u);
    }
}

// A level is taken when it is above the mask, and level 7 is taken even at mask 7. Level 0 never
// is. Row {6, 7} stays pending while {7, 7} is taken.
TEST_F(ContextTest, InterruptIsTakenAboveTheMaskOrAtLevel7) {
    struct Case {
        uint8_t level, mask;
        bool taken;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {3, 3, false}, {4, 3, true}, {6, 7, false}, {7, 7, true}};
    for (Case const& k : cases) {
        bus.acknowledged.clear();
        // 0x2000 keeps supervisor state, so no stack exchange mixes into the result, and the row's
        // mask goes into bits 8-10.
        cpu.SetStatusRegister(0x2000 | (k.mask << 8));
        cpu.a[7] = 0x8000;
        cpu.pc = 0x500;
        cpu.pending_level = k.level;
        // The autovector of a level is 24 + level. Each handler address carries the level, so a
        // wrong vector shows in pc.
        bus.Poke32((24 + k.level) * 4, 0x7000 + k.level);
        EXPECT_EQ(cpu.CheckInterrupt(), k.taken) << int(k.level) << " " << int(k.mask);
        if (k.taken) {
            EXPECT_EQ(cpu.pc, 0x7000u + k.level);
            // A taken interrupt raises the mask to its own level and acknowledges that level once
            // on the bus.
            EXPECT_EQ(cpu.mask, k.level);
            EXPECT_EQ(bus.acknowledged, std::vector<int>{k.level});
            EXPECT_EQ(cpu.pending_level, k.level) << "the bus clears the level, not the processor";
        } else {
            EXPECT_EQ(cpu.pc, 0x500u);
            EXPECT_TRUE(bus.acknowledged.empty());
        }
    }
}

// Taking the interrupt clears stopped. The stacked pc is 0x604, the address after the STOP and its
// operand, not 0x600.
TEST_F(ContextTest, InterruptWakesAStoppedProcessorAndStacksTheAddressAfterTheStop) {
    bus.Poke32((24 + 2) * 4, 0x900);
    cpu.SetStatusRegister(0x2000);
    cpu.a[7] = 0x8000;
    cpu.pc = 0x604;  // a STOP at 0x600 has read its operand
    cpu.stopped = 1;
    cpu.pending_level = 2;
    EXPECT_TRUE(cpu.CheckInterrupt());
    EXPECT_EQ(cpu.stopped, 0);
    EXPECT_EQ(cpu.pc, 0x900u);
    // a7 + 2 skips the status word to reach the stacked long pc.
    EXPECT_EQ(bus.Long(cpu.a[7] + 2), 0x604u);
}

// Arguments are minuend, subtrahend, size code, whether X is also subtracted, whether Z may only
// be cleared, and whether X follows C. In row one, 0 - 0 - 1 as a byte gives 0xFF with C, N and X
// set; the kept Z was 1 and is cleared because the result is not 0. In rows two and three 5 - 5 is
// 0, and a kept Z stays as it came in, 0 or 1.
TEST_F(ContextTest, SubtractFlags) {
    struct Case {
        uint32_t a, b;
        int size;
        bool with_x, z_kept, set_x;
        uint8_t x_in, z_in;
        uint32_t result;
        uint8_t c, v, z, n, x;
    };
    const Case cases[] = {
        {0, 0, 0, true, true, true, 1, 1, 0xFF, 1, 0, 0, 1, 1},           // 0 - 0 - X borrows
        {5, 5, 1, true, true, true, 0, 0, 0, 0, 0, 0, 0, 0},              // Z kept stays clear
        {5, 5, 1, true, true, true, 0, 1, 0, 0, 0, 1, 0, 0},              // Z kept stays set
        {0x8000, 1, 1, false, false, true, 0, 0, 0x7FFF, 0, 1, 0, 0, 0},  // signed overflow
        {0, 1, 2, false, false, false, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1, 1},  // X untouched
        {0x123, 0x023, 0, false, false, true, 0, 0, 0, 0, 0, 1, 0, 0},    // only the size counts
    };
    // In row four, 0x8000 - 1 as a word gives 0x7FFF: a negative minus a positive turns positive,
    // hence V. In row five, with set_x false, X keeps its input 1 even though C is 1. In row six
    // only the low byte counts: 0x23 - 0x23 = 0, so Z is set.
    for (Case const& k : cases) {
        cpu.x = k.x_in;
        cpu.z = k.z_in;
        // The return value is the difference cut to the size, as 0xFF in row one and 0 in row six
        // show.
        EXPECT_EQ(cpu.SubtractFlags(k.a, k.b, k.size, k.with_x, k.z_kept, k.set_x), k.result) << k.a << "-" << k.b;
        EXPECT_EQ(cpu.c, k.c) << k.a << "-" << k.b;
        EXPECT_EQ(cpu.v, k.v) << k.a << "-" << k.b;
        EXPECT_EQ(cpu.z, k.z) << k.a << "-" << k.b;
        EXPECT_EQ(cpu.n, k.n) << k.a << "-" << k.b;
        EXPECT_EQ(cpu.x, k.x) << k.a << "-" << k.b;
    }
}

// Values differ from a fresh M68K wherever the chunk tests depend on it: s is 0 against 1, mask 5
// against 7, and c and idle_armed are 1 against 0. Each d and a register holds a distinct
// multiple.
void FillState(M68K& cpu) {
    for (int i = 0; i < 8; ++i) {
        cpu.d[i] = 0x10101010u * (i + 1);
        cpu.a[i] = 0x01020304u * (i + 1);
    }
    cpu.other_sp = 0xABCDEF01;
    cpu.pc = 0x00C0FFEE;
    cpu.c = 1, cpu.v = 0, cpu.z = 1, cpu.n = 0, cpu.x = 1, cpu.s = 0, cpu.t = 1, cpu.mask = 5;
    cpu.stopped = 1;
    cpu.pending_level = 6;
    cpu.cycles = 0x123456789ABCull;
    cpu.idle_cycles = 777;
    cpu.idle_pc = 0x4242;
    cpu.idle_sp = 0xFF8000;
    cpu.idle_byte = 0x1234;
    cpu.idle_armed = 1;
}

// Flags are compared through StatusRegister, which packs them all. cycle_limit is left out because
// the chunk does not carry it.
void ExpectSameState(M68K const& a, M68K const& b) {
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(a.d[i], b.d[i]);
        EXPECT_EQ(a.a[i], b.a[i]);
    }
    EXPECT_EQ(a.other_sp, b.other_sp);
    EXPECT_EQ(a.pc, b.pc);
    EXPECT_EQ(a.StatusRegister(), b.StatusRegister());
    EXPECT_EQ(a.s, b.s);
    EXPECT_EQ(a.stopped, b.stopped);
    EXPECT_EQ(a.pending_level, b.pending_level);
    EXPECT_EQ(a.cycles, b.cycles);
    EXPECT_EQ(a.idle_cycles, b.idle_cycles);
    EXPECT_EQ(a.idle_pc, b.idle_pc);
    EXPECT_EQ(a.idle_sp, b.idle_sp);
    EXPECT_EQ(a.idle_byte, b.idle_byte);
    EXPECT_EQ(a.idle_armed, b.idle_armed);
}

// One Serialize serves both directions: the stream built with true writes the fields into bytes,
// and the one built with false reads them back.
TEST(M68kChunk, RoundTripsEveryField) {
    M68K saved;
    FillState(saved);
    saved.cycle_limit = 99;  // not part of the chunk
    std::vector<uint8_t> bytes;
    StateStream out(&bytes, true);
    saved.Serialize(out);
    ASSERT_EQ(bytes.size(), korvex::kM68KChunkBytes);
    EXPECT_EQ(std::memcmp(bytes.data(), "K86M", 4), 0);
    // These single bytes sit at fixed offsets, so a reordered or resized field moves them and
    // fails here.
    EXPECT_EQ(bytes[76], 1);   // C
    EXPECT_EQ(bytes[83], 5);   // interrupt mask
    EXPECT_EQ(bytes[85], 6);   // pending level
    EXPECT_EQ(bytes[114], 1);  // idle-skip armed

    M68K loaded;  // S is 1 here and 0 in the chunk: no stack pointers exchange
    StateStream in(&bytes, false);
    loaded.Serialize(in);
    // The reader must stop exactly at the chunk's length, leaving no byte unread and reading none
    // past it.
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Position(), korvex::kM68KChunkBytes);
    ExpectSameState(loaded, saved);
    // cycle_limit keeps its fresh value 0 rather than the saved processor's 99.
    EXPECT_EQ(loaded.cycle_limit, 0u);
}

TEST(M68kChunk, WrongTagOrShortStreamFailsAndLeavesTheRestAlone) {
    M68K source;
    FillState(source);
    std::vector<uint8_t> good;
    StateStream out(&good, true);
    source.Serialize(out);

    std::vector<uint8_t> wrong_tag = good;
    // Changing one tag byte must fail the whole read and leave target equal to a freshly built
    // M68K in every compared field.
    wrong_tag[0] = 'X';
    M68K untouched;
    M68K target;
    StateStream wrong(&wrong_tag, false);
    target.Serialize(wrong);
    EXPECT_FALSE(wrong.Ok());
    ExpectSameState(target, untouched);

    // Cut inside d1: d0 loads, nothing after the cut does (no misaligned reads of later bytes).
    for (size_t cut : {size_t(0), size_t(3), size_t(10), korvex::kM68KChunkBytes - 1}) {
        // Cuts at 0 and 3 fall inside the tag, 10 falls inside d1, and the last falls one byte
        // short. The expectations read as: a field loads only when all its bytes come before the
        // cut, and the stream reports failure every time.
        std::vector<uint8_t> shorter(good.begin(), good.begin() + cut);
        M68K partial;
        StateStream in(&shorter, false);
        partial.Serialize(in);
        EXPECT_FALSE(in.Ok()) << cut;
        // d0 fills bytes 4 to 7, so it loads for cut 10 but not for 0 or 3.
        EXPECT_EQ(partial.d[0], cut >= 8 ? source.d[0] : 0u) << cut;
        EXPECT_EQ(partial.c, cut > 76 ? source.c : 0) << cut;
        // A fresh M68K has mask 7, which a mask not yet reached keeps.
        EXPECT_EQ(partial.mask, cut > 83 ? source.mask : 7) << cut;
        // idle_armed stays 0 even when only the final byte is cut.
        EXPECT_EQ(partial.idle_armed, 0) << cut;
    }
}

}  // namespace
