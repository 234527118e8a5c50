// The Z80 run loop without translated sound code, in each run mode: the instruction after EI,
// interrupts and their cycles, a halted CPU, targets already reached, and the check mode.
#include <gtest/gtest.h>

#include <vector>

#include "sound/z80.h"
#include "sound/z80_test_bus.h"
#include "translated/run_m68k.h"
#include "translated/run_z80.h"

using namespace korvex;
using z80test::FlatBus;

namespace {

constexpr uint32_t kModes[] = {kRunInterp, kRunBlocks, kRunNative, 7};

constexpr uint8_t kEi = 0xFB, kNop = 0x00, kHalt = 0x76;

struct Cpu {
    FlatBus bus;
    Z80 z80;

    // The program at 0, SP 0x8000, interrupt mode `im` with its vector at 0x12FF.
    Cpu(std::vector<uint8_t> program, uint8_t im) {
        bus.Load(0, program);
        bus.memory[0x12FF] = 0x34, bus.memory[0x1300] = 0x56;
        z80.bus = &bus;
        z80.sp = 0x8000;
        z80.im = im;
        z80.i = 0x12;
        z80.cycles = 1000;
        z80.record_entries = 1;
    }
};

}  // namespace

// EI, then an interrupt already pending: the instruction after EI runs in a pass of its own,
// not counted, and the interrupt is taken in the pass after it, 13 cycles (19 in mode 2), its
// routine's address recorded. A target the instruction reaches leaves the interrupt pending.
TEST(RunZ80, InstructionAfterEiRunsBeforeThePendingInterrupt) {
    const struct {
        uint8_t im;
        uint32_t cycles;
        uint16_t routine;
    } cases[] = {{0, 13, 0x0038}, {1, 13, 0x0038}, {2, 19, 0x5634}};
    for (uint32_t mode : kModes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " im " << int(c.im));
            Cpu cpu({kEi, kNop, kNop}, c.im);
            Z80& z = cpu.z80;
            z.irq = 1;
            RunZ80(z, 1008, mode);  // EI and the NOP after it reach the target
            EXPECT_EQ(z.pc, 2);
            EXPECT_EQ(z.cycles, 1008u);
            EXPECT_EQ(z.irq, 1);
            EXPECT_EQ(z.iff1, 1);
            EXPECT_EQ(z.instruction_count, 1u);
            EXPECT_EQ(z.r, 2);

            RunZ80(z, 1009, mode);
            EXPECT_EQ(z.pc, c.routine);
            EXPECT_EQ(z.cycles, 1008u + c.cycles);
            EXPECT_EQ(z.irq, 0);
            EXPECT_EQ(z.iff1, 0);
            EXPECT_EQ(z.sp, 0x7FFE);
            EXPECT_EQ(z.Read16(0x7FFE), 2);
            EXPECT_EQ(z.instruction_count, 1u);
            EXPECT_EQ(z.r, 3);
            EXPECT_EQ(z.recorded, std::vector<uint16_t>{c.routine});
        }
    }
}

// A call whose target the counter has reached runs nothing, not even an interrupt that is
// ready to be taken; a halted CPU without one idles to the target.
TEST(RunZ80, ReachedTargetsAndHaltedCpus) {
    for (uint32_t mode : kModes) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Cpu ready({kNop}, 1);
        ready.z80.irq = ready.z80.iff1 = 1;
        for (uint64_t target : {0ull, 999ull, 1000ull}) RunZ80(ready.z80, target, mode);
        EXPECT_EQ(ready.z80.pc, 0);
        EXPECT_EQ(ready.z80.cycles, 1000u);
        EXPECT_EQ(ready.z80.irq, 1);
        EXPECT_EQ(ready.z80.cycle_target, 1000u);

        // HALT, then an interrupt request with interrupts off, then one with them on.
        Cpu halted({kHalt, kNop}, 1);
        Z80& z = halted.z80;
        RunZ80(z, 1001, mode);
        EXPECT_EQ(z.halted, 1);
        EXPECT_EQ(z.cycles, 1004u);
        z.irq = 1;
        RunZ80(z, 5000, mode);
        EXPECT_EQ(z.cycles, 5000u);
        EXPECT_EQ(z.halted, 1);
        EXPECT_EQ(z.instruction_count, 1u);
        z.iff1 = 1;
        RunZ80(z, 5001, mode);
        EXPECT_EQ(z.halted, 0);
        EXPECT_EQ(z.pc, 0x0038);
        EXPECT_EQ(z.Read16(z.sp), 1);
        EXPECT_EQ(z.cycles, 5013u);
    }
}

TEST(RunZ80DeathTest, CheckModeEndsTheRunEvenWithNothingToRun) {
    Cpu cpu({kNop}, 1);
    EXPECT_EXIT(RunZ80(cpu.z80, 0, kRunCheck), testing::ExitedWithCode(1),
                "^this build cannot check translated code \\(build the check target\\)\n$");
}
