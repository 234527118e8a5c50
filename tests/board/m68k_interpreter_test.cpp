// The interpreter's own corner cases and its charges, one instruction per case. The broad
// instruction-by-instruction check is m68k_singlestep_test; this pins the rules of this board.
#include <gtest/gtest.h>

#include <vector>

#include "board/m68k.h"
#include "board/support/flat_bus.h"

namespace {

using korvex::M68K;

// Programs are placed here, so the next instruction after a 2-byte opcode is at kStart + 2, the
// value several checks expect to find stacked.
constexpr uint32_t kStart = 0x1000;
// Each case starts with a7 at this address. UserState later moves it into other_sp.
constexpr uint32_t kSupervisorStack = 0x8000;

// setup and check may be null and are then skipped. cycles is the count Step must return for the
// single instruction.
struct Case {
    const char* name;
    std::vector<uint16_t> program;  // at kStart
    void (*setup)(M68K& cpu, FlatBus& bus);
    void (*check)(M68K const& cpu, FlatBus const& bus);
    uint32_t cycles;
};

// Vectors 2 to 63 each point to 0x40000 + vector * 0x100, so pc after an exception names the
// vector taken: vector 5 gives 0x40500.
struct Interpreter : testing::Test {
    FlatBus bus;
    M68K cpu;
    Interpreter() {
        cpu.bus = &bus;
        for (int vector = 2; vector < 64; ++vector) bus.Poke32(vector * 4, 0x40000 + vector * 0x100);
    }
    // cpu is replaced by a fresh M68K, so no register, flag or stop state leaks between cases, and
    // bus has to be attached again. bus memory is not cleared, so the vectors and the bytes
    // written by earlier cases stay.
    void Run(Case const& k) {
        SCOPED_TRACE(k.name);
        cpu = M68K{};
        cpu.bus = &bus;
        cpu.a[7] = kSupervisorStack;
        cpu.pc = kStart;
        bus.Load(kStart, k.program);
        if (k.setup) k.setup(cpu, bus);
        // One Step per case; its return value is the charge checked against k.cycles.
        EXPECT_EQ(cpu.Step(), k.cycles);
        if (k.check) k.check(cpu, bus);
    }
};

// Clearing S moves the supervisor a7, kSupervisorStack, into other_sp. Only after that is a7 set
// to the user stack 0x6000; in the reverse order the exchange would overwrite it.
void UserState(M68K& cpu) {
    cpu.SetStatusRegister(0x0000);  // supervisor stack pointer goes to other_sp
    cpu.a[7] = 0x6000;
}

// Gives the same address the fixture stores in each vector.
uint32_t Handler(int vector) { return 0x40000 + vector * 0x100; }

TEST_F(Interpreter, BoardRulesAtTheEdges) {
    const Case cases[] = {
        {"LSL.L by a register count of 40 clears the value, C and X", {0xE3A8},
         [](M68K& c, FlatBus&) { c.d[0] = 0xFFFFFFFF, c.d[1] = 40, c.x = 1; },
         [](M68K const& c, FlatBus const&) {
             // The count is d1 modulo 64, as the timing cases show: 64 charges like 0 and 65 like
             // 1. 40 still exceeds the 32 bits, so every bit, the last one shifted out included,
             // is 0. The charge 88 is 8 + 2 * 40.
             EXPECT_EQ(c.d[0], 0u);
             EXPECT_EQ(c.c, 0);
             EXPECT_EQ(c.x, 0);
             EXPECT_EQ(c.z, 1);
         },
         88},
        {"ROXR.W by a register count of 0 copies X into C and keeps the value", {0xE270},
         [](M68K& c, FlatBus&) { c.d[0] = 0x12348001, c.d[1] = 64, c.x = 1; },
         [](M68K const& c, FlatBus const&) {
             // 64 modulo 64 is 0, so nothing shifts and C takes X. N comes from bit 15 of the low
             // word 0x8001. The charge is the bare 6.
             EXPECT_EQ(c.d[0], 0x12348001u);
             EXPECT_EQ(c.c, 1);
             EXPECT_EQ(c.x, 1);
             EXPECT_EQ(c.n, 1);
         },
         6},
        {"ASL.B #1 of 0x40 sets V and clears C", {0xE300}, [](M68K& c, FlatBus&) { c.d[0] = 0xAB40, c.c = 1; },
         [](M68K const& c, FlatBus const&) {
             // 0x40 << 1 is 0x80. The sign bit changes, so V is set, and the bit shifted out is 0,
             // so C clears. The upper byte 0xAB is kept.
             EXPECT_EQ(c.d[0], 0xAB80u);
             EXPECT_EQ(c.v, 1);
             EXPECT_EQ(c.c, 0);
             EXPECT_EQ(c.n, 1);
         },
         8},
        {"DIVU 0x10000 / 1 overflows and keeps Dx", {0x80C1},
         [](M68K& c, FlatBus&) { c.d[0] = 0x10000, c.d[1] = 1, c.c = 1; },
         [](M68K const& c, FlatBus const&) {
             // 0x10000 / 1 needs a 17-bit quotient, so d0 stays as it was, V and N are set and C
             // is cleared.
             EXPECT_EQ(c.d[0], 0x10000u);
             EXPECT_EQ(c.v, 1);
             EXPECT_EQ(c.n, 1);
             EXPECT_EQ(c.c, 0);
         },
         140},
        {"DIVU 5 / 7 gives remainder 5, quotient 0, Z", {0x80C1}, [](M68K& c, FlatBus&) { c.d[0] = 5, c.d[1] = 7; },
         [](M68K const& c, FlatBus const&) {
             // The remainder goes to the upper word and the quotient to the lower one: 5 / 7
             // leaves 0x0005 and 0x0000.
             EXPECT_EQ(c.d[0], 0x00050000u);
             EXPECT_EQ(c.z, 1);
             EXPECT_EQ(c.v, 0);
         },
         140},
        {"DIVS -7 / 2 gives quotient -3, remainder -1", {0x81C1},
         [](M68K& c, FlatBus&) { c.d[0] = uint32_t(-7), c.d[1] = 2; },
         [](M68K const& c, FlatBus const&) {
             // The quotient rounds toward zero, giving -3 as 0xFFFD. The remainder -1 takes the
             // dividend's sign and shows as 0xFFFF in the upper word.
             EXPECT_EQ(c.d[0], 0xFFFFFFFDu);
             EXPECT_EQ(c.n, 1);
         },
         158},
        {"DIVS 0x80000000 / -1 overflows without faulting", {0x81C1},
         [](M68K& c, FlatBus&) { c.d[0] = 0x80000000, c.d[1] = 0xFFFF; },
         [](M68K const& c, FlatBus const&) {
             // d1's low word 0xFFFF is -1, and the true quotient 2^31 does not fit in 16 bits.
             // Only V changes and d0 is unchanged.
             EXPECT_EQ(c.d[0], 0x80000000u);
             EXPECT_EQ(c.v, 1);
         },
         158},
        {"DIVS by zero from memory: vector 5, flags cleared, 42 cycles", {0x81D0},
         [](M68K& c, FlatBus&) { c.a[0] = 0x3000, c.n = c.z = c.v = c.c = 1; },
         [](M68K const& c, FlatBus const& b) {
             // The divisor word at 0x3000 is 0 because no earlier case writes there. The stacked
             // pc is kStart + 2, after the instruction, and N, Z, V and C, preset to 1, are all
             // cleared.
             EXPECT_EQ(c.pc, Handler(5));
             EXPECT_EQ(b.Long(c.a[7] + 2), kStart + 2);
             EXPECT_EQ(c.StatusRegister() & 0xF, 0);
         },
         42},
        {"NBCD of 0 with X clear gives 0, C clear, Z unchanged", {0x4800},
         [](M68K& c, FlatBus&) { c.d[0] = 0x100, c.z = 0; },
         [](M68K const& c, FlatBus const&) {
             // 0 - 0 - X with X clear is 0. With no borrow C stays clear, and the zero result
             // leaves Z as it was instead of setting it. The byte 0x01 above is kept.
             EXPECT_EQ(c.d[0], 0x100u);
             EXPECT_EQ(c.c, 0);
             EXPECT_EQ(c.z, 0);
         },
         6},
        {"ABCD 0x99 + 0x01 gives 0 with carry, Z unchanged", {0xC101},
         [](M68K& c, FlatBus&) { c.d[0] = 0x99, c.d[1] = 0x01, c.z = 0; },
         [](M68K const& c, FlatBus const&) {
             // 0x99 + 0x01 is decimal 100, so the byte becomes 0x00 and C and X carry the hundred.
             // Z stays 0 despite the zero result.
             EXPECT_EQ(c.d[0], 0u);
             EXPECT_EQ(c.c, 1);
             EXPECT_EQ(c.x, 1);
             EXPECT_EQ(c.z, 0);
         },
         6},
        {"MOVEM.L (A0)+ with A0 listed leaves A0 after the last register", {0x4CD8, 0x0301},
         [](M68K& c, FlatBus& b) {
             c.a[0] = 0x2000;
             b.Poke32(0x2000, 0x11111111), b.Poke32(0x2004, 0x22222222), b.Poke32(0x2008, 0x33333333);
         },
         [](M68K const& c, FlatBus const&) {
             // Mask 0x0301 lists d0, a0 and a1, loaded from 0x2000, 0x2004 and 0x2008 in that
             // order. The incremented address, 0x2000 + 12, then replaces the 0x22222222 loaded
             // into a0.
             EXPECT_EQ(c.d[0], 0x11111111u);
             EXPECT_EQ(c.a[1], 0x33333333u);
             EXPECT_EQ(c.a[0], 0x200Cu);
         },
         36},
        {"MOVEM.W to registers sign-extends into data registers", {0x4C90, 0x0003},
         [](M68K& c, FlatBus& b) { c.a[0] = 0x2000, b.Poke16(0x2000, 0x8000), b.Poke16(0x2002, 0x7FFF); },
         [](M68K const& c, FlatBus const&) {
             // Mask 0x0003 lists d0 and d1. Each word fills all 32 bits, so 0x8000 becomes
             // 0xFFFF8000.
             EXPECT_EQ(c.d[0], 0xFFFF8000u);
             EXPECT_EQ(c.d[1], 0x00007FFFu);
         },
         24},
        {"MOVEM.L D0/A7,-(A7) stores A7 from before the instruction", {0x48E7, 0x8001},
         [](M68K& c, FlatBus&) { c.a[7] = 0x3000, c.d[0] = 0xD0D0D0D0; },
         [](M68K const& c, FlatBus const& b) {
             // In pre-decrement form mask bit 0 is a7 and bit 15 is d0. a7 is stored first, at
             // 0x2FFC, with its value from before the instruction, 0x3000, not the lowered one.
             EXPECT_EQ(b.Long(0x2FFC), 0x3000u);
             EXPECT_EQ(b.Long(0x2FF8), 0xD0D0D0D0u);
             EXPECT_EQ(c.a[7], 0x2FF8u);
         },
         24},
        {"BRA.S with 0xFF goes to the odd address after the opcode", {0x60FF, 0x4E71}, nullptr,
         [](M68K const& c, FlatBus const&) { EXPECT_EQ(c.pc, kStart + 1); }, 10},
        {"DBF on a low word of 0 falls through to 0xFFFF, upper half kept", {0x51C8, 0xFFFE},
         [](M68K& c, FlatBus&) { c.d[0] = 0x12340000; },
         [](M68K const& c, FlatBus const&) {
             // DBF's condition is always false, so the count decides. d0's low word 0 goes to
             // 0xFFFF, which ends the loop, and pc falls through past the displacement to kStart +
             // 4. The upper half 0x1234 stays.
             EXPECT_EQ(c.d[0], 0x1234FFFFu);
             EXPECT_EQ(c.pc, kStart + 4);
         },
         14},
        {"DBF that branches", {0x51C8, 0xFFF0}, [](M68K& c, FlatBus&) { c.d[0] = 0x12340005; },
         [](M68K const& c, FlatBus const&) {
             // 5 goes to 4, not to -1, so the branch is taken. The displacement 0xFFF0 is -16,
             // counted from the displacement word at kStart + 2.
             EXPECT_EQ(c.d[0], 0x12340004u);
             EXPECT_EQ(c.pc, kStart + 2 - 16);
         },
         10},
        {"0x4AFC is TAS of an immediate: pc + 4, no exception", {0x4AFC, 0x0080}, nullptr,
         [](M68K const& c, FlatBus const&) {
             // 0x4AFC decodes as TAS with mode 7, register 4, an immediate. The byte 0x80 read
             // from its extension sets N, pc steps past both words, and the unchanged a7 shows no
             // exception frame.
             EXPECT_EQ(c.pc, kStart + 4);
             EXPECT_EQ(c.n, 1);
             EXPECT_EQ(c.a[7], kSupervisorStack);
         },
         14},
        {"line 1010 takes vector 10 with its own address stacked", {0xA000}, nullptr,
         [](M68K const& c, FlatBus const& b) {
             EXPECT_EQ(c.pc, Handler(10));
             EXPECT_EQ(b.Long(c.a[7] + 2), kStart);
         },
         34},
        {"line 1111 takes vector 11", {0xF000}, nullptr,
         [](M68K const& c, FlatBus const& b) {
             EXPECT_EQ(c.pc, Handler(11));
             EXPECT_EQ(b.Long(c.a[7] + 2), kStart);
         },
         34},
        {"0x4E7A takes vector 4", {0x4E7A, 0x0801}, nullptr,
         [](M68K const& c, FlatBus const&) { EXPECT_EQ(c.pc, Handler(4)); }, 34},
        {"RTE in user state restores SR and pc, leaves the jumped mark", {0x4E73},
         [](M68K& c, FlatBus& b) {
             // UserState puts the supervisor stack in other_sp and a7 at 0x6000, where the frame
             // is written: the status word 0x2715, then pc 0x2468.
             UserState(c);
             b.Poke16(0x6000, 0x2715), b.Poke32(0x6002, 0x2468);
             c.jumped = 0;
         },
         [](M68K const& c, FlatBus const&) {
             // 0x2715 sets S, so the restore exchanges stacks: a7 returns to kSupervisorStack and
             // other_sp holds the popped user stack, 0x6000 + 6. jumped, cleared in setup, stays 0
             // after the jump.
             EXPECT_EQ(c.pc, 0x2468u);
             EXPECT_EQ(c.StatusRegister(), 0x2715);
             EXPECT_EQ(c.a[7], kSupervisorStack);
             EXPECT_EQ(c.other_sp, 0x6006u);
             EXPECT_EQ(c.jumped, 0);
         },
         20},
        {"TRAP #15 in user state stacks on the supervisor stack", {0x4E4F}, [](M68K& c, FlatBus&) { UserState(c); },
         [](M68K const& c, FlatBus const& b) {
             // TRAP #15 uses vector 32 + 15 = 47, whose long is at 47 * 4 = 0xBC. The frame goes
             // under kSupervisorStack while the user stack stays in other_sp. The stacked status
             // word 0x0000 is the user state with clear flags from before the trap.
             EXPECT_EQ(c.pc, b.Long(0xBC));
             EXPECT_EQ(c.a[7], kSupervisorStack - 6);
             EXPECT_EQ(c.other_sp, 0x6000u);
             EXPECT_EQ(b.Long(c.a[7] + 2), kStart + 2);
             EXPECT_EQ(b.Word(c.a[7]), 0x0000);
         },
         38},
        {"CHK.W of -1 against 10 traps with N set", {0x4181},
         [](M68K& c, FlatBus&) { c.d[0] = 0xFFFF, c.d[1] = 10; },
         [](M68K const& c, FlatBus const&) {
             // 0x4181 checks d0 against the bound in d1. -1 is below 0, so the trap sets N; the
             // charge is 40.
             EXPECT_EQ(c.pc, Handler(6));
             EXPECT_EQ(c.n, 1);
         },
         40},
        {"CHK.W of 11 against 10 traps with N clear", {0x4181},
         [](M68K& c, FlatBus&) { c.d[0] = 11, c.d[1] = 10, c.n = 1; },
         [](M68K const& c, FlatBus const&) {
             // 11 is above the bound 10, so the trap clears N, which was preset to 1.
             EXPECT_EQ(c.pc, Handler(6));
             EXPECT_EQ(c.n, 0);
         },
         40},
        {"CHK.W of 10 against 10 runs on, flags kept", {0x4181},
         [](M68K& c, FlatBus&) { c.d[0] = 10, c.d[1] = 10, c.SetConditionCodes(0x1F); },
         [](M68K const& c, FlatBus const&) {
             // A value equal to the bound does not trap, and all five flags set beforehand through
             // SetConditionCodes survive.
             EXPECT_EQ(c.pc, kStart + 2);
             EXPECT_EQ(c.StatusRegister() & 0x1F, 0x1F);
         },
         10},
    };
    for (Case const& k : cases) Run(k);
}

// Only the charge is checked. The shift rows show the count form: LSL.W #8 charges 6 + 2 * 8 = 22.
// A register count of 64 charges 8, like a count of 0, and 65 charges 10, like 1.
TEST_F(Interpreter, ChargesOfTheTimingTable) {
    const Case cases[] = {
        {"MOVE.L #imm,D0", {0x203C, 0x1234, 0x5678}, nullptr, nullptr, 12},
        {"MOVE.W (A0),-(A1)", {0x3310}, nullptr, nullptr, 14},
        {"MOVEA.L (A0),A1", {0x2250}, nullptr, nullptr, 12},
        {"ADD.L D1,D0", {0xD081}, nullptr, nullptr, 6},
        {"ADD.L #imm,D0", {0xD0BC, 0, 1}, nullptr, nullptr, 14},
        {"ADD.L D0,(A0)", {0xD190}, nullptr, nullptr, 20},
        {"ADDQ.W #1,(A0)", {0x5250}, nullptr, nullptr, 16},
        {"SUBQ.W #1,(A0)", {0x5350}, nullptr, nullptr, 12},
        {"EOR.W D0,D1", {0xB141}, nullptr, nullptr, 8},
        {"LSL.W #8,D0", {0xE148}, nullptr, nullptr, 22},
        {"LSL.L D1,D0 with 64", {0xE3A8}, [](M68K& c, FlatBus&) { c.d[1] = 64; }, nullptr, 8},
        {"LSL.L D1,D0 with 65", {0xE3A8}, [](M68K& c, FlatBus&) { c.d[1] = 65; }, nullptr, 10},
        {"MULU by 0xFFFF", {0xC0C1}, [](M68K& c, FlatBus&) { c.d[1] = 0xFFFF; }, nullptr, 70},
        {"MULS by 0x5555", {0xC1C1}, [](M68K& c, FlatBus&) { c.d[1] = 0x5555; }, nullptr, 70},
        {"MULU by 0 from (A0)", {0xC0D0}, nullptr, nullptr, 42},
        {"MOVEM.W D0-D7,-(A7)", {0x48A7, 0xFF00}, nullptr, nullptr, 40},
        {"MOVEM.L (A0),D0", {0x4CD0, 0x0001}, nullptr, nullptr, 24},
        {"BEQ.W not taken", {0x6700, 0x0010}, nullptr, nullptr, 12},
        {"BEQ.S not taken", {0x6710}, nullptr, nullptr, 8},
        {"BSR.W", {0x6100, 0x0010}, nullptr, nullptr, 18},
        {"JSR (A0)", {0x4E90}, nullptr, nullptr, 16},
        {"LEA d8(A0,D0),A1", {0x43F0, 0x0000}, nullptr, nullptr, 12},
        {"BSET D1,D0", {0x03C0}, nullptr, nullptr, 8},
        {"BCLR #3,(A0)", {0x0890, 0x0003}, nullptr, nullptr, 16},
        {"SEQ D0 true", {0x57C0}, [](M68K& c, FlatBus&) { c.z = 1; }, nullptr, 6},
        {"SEQ D0 false", {0x57C0}, nullptr, nullptr, 4},
        {"ANDI.L #imm,D0", {0x0280, 0xFFFF, 0xFFFF}, nullptr, nullptr, 16},
        {"CMPI.L #imm,D0", {0x0C80, 0, 0}, nullptr, nullptr, 14},
        {"SUBX.W D1,D0", {0x9141}, nullptr, nullptr, 6},
        {"ADDX.L -(A1),-(A0)", {0xD189}, nullptr, nullptr, 30},
        {"MOVE.W D0,SR", {0x46C0}, [](M68K& c, FlatBus&) { c.d[0] = 0x2700; }, nullptr, 12},
        {"ORI #imm,CCR", {0x003C, 0x0001}, nullptr, nullptr, 20},
        {"RESET", {0x4E70}, nullptr, nullptr, 132},
        {"TRAPV without V", {0x4E76}, nullptr, nullptr, 4},
        {"TRAPV with V", {0x4E76}, [](M68K& c, FlatBus&) { c.v = 1; }, nullptr, 34},
    };
    // SEQ charges 6 when its condition holds and 4 when it does not. TRAPV charges 4 without V,
    // and 34 when V sends it to its vector.
    for (Case const& k : cases) Run(k);
}

// Register- and stack-based targets set jumped to 1, and absolute and 16-bit PC-relative targets
// set it to 0, whatever it held before. JSR d8(PC,D0) counts as computed and gives 1.
TEST_F(Interpreter, JumpedMarkFollowsComputedTargetsOnly) {
    struct Jump {
        const char* name;
        std::vector<uint16_t> program;
        uint8_t jumped;
    };
    const Jump cases[] = {
        {"JMP (A0)", {0x4ED0}, 1},           {"JMP d16(A0)", {0x4EE8, 4}, 1},
        {"JSR d8(PC,D0)", {0x4EBB, 0x0004}, 1}, {"JMP abs.W", {0x4EF8, 0x2000}, 0},
        {"JMP abs.L", {0x4EF9, 0, 0x2000}, 0},  {"JSR d16(PC)", {0x4EBA, 0x0100}, 0},
        {"RTS", {0x4E75}, 1},                  {"RTR", {0x4E77}, 1},
    };
    for (Jump const& k : cases) {
        // Both starting values are tried, so a mark that is merely left untouched cannot pass.
        for (uint8_t before : {0, 1}) {
            // cpu is not replaced between rows, so a7 and pc are reset here, since JSR, RTS and
            // RTR move a7.
            cpu.a[7] = kSupervisorStack;
            cpu.pc = kStart;
            cpu.jumped = before;
            bus.Load(kStart, k.program);
            cpu.Step();
            EXPECT_EQ(cpu.jumped, k.jumped) << k.name;
        }
    }
    // With displacement words of 2 none of these changes the mark, which is set to 1 beforehand.
    for (uint16_t branch : {0x6002, 0x6102, 0x51C8}) {  // BRA, BSR, DBF leave it alone
        cpu.pc = kStart;
        cpu.jumped = 1;
        bus.Load(kStart, {branch, 0x0002});
        cpu.Step();
        EXPECT_EQ(cpu.jumped, 1) << std::hex << branch;
    }
}

TEST_F(Interpreter, StepAndRunInstructionAtDifferInWhatTheyHonour) {
    bus.Load(kStart, {0x7005});  // MOVEQ #5,D0
    cpu.a[7] = kSupervisorStack;
    cpu.pc = kStart;
    cpu.stopped = 1;
    // With stopped set, Step runs nothing and returns 4, leaving pc and the counter alone; adding
    // its return value to cycles is up to the caller.
    EXPECT_EQ(cpu.Step(), 4u) << "stopped: nothing runs";
    EXPECT_EQ(cpu.pc, kStart);
    EXPECT_EQ(cpu.cycles, 0u) << "Step leaves the counter to its caller";

    cpu.cycles = 100;
    // RunInstructionAt runs the MOVEQ even though stopped is still 1, adds its 4 cycles to the
    // counter itself (100 to 104) and records the address it ran.
    EXPECT_EQ(cpu.RunInstructionAt(kStart), 4u) << "stopped is ignored";
    EXPECT_EQ(cpu.d[0], 5u);
    EXPECT_EQ(cpu.cycles, 104u);
    EXPECT_EQ(cpu.instruction_address, kStart);

    cpu.pending_level = 7;  // RunInstructionAt takes no interrupt, Step does
    cpu.RunInstructionAt(kStart);
    EXPECT_EQ(cpu.pc, kStart + 2);
    // stopped is still 1 from above, so Step takes the level 7 interrupt through autovector 24 + 7
    // = 31, wakes the processor and charges 44.
    EXPECT_EQ(cpu.Step(), 44u);
    EXPECT_EQ(cpu.pc, Handler(31));
    EXPECT_EQ(cpu.stopped, 0);
}

}  // namespace
