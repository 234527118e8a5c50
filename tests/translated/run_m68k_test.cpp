/*
 * Tests RunM68K's loop and entry recording. A target the counter has already reached only sets the
 * cycle limit, unless an interrupt can be taken. A stopped CPU jumps the counter to the target
 * until an interrupt ends the stop. An armed idle skip is charged only while pc and a7 match its
 * saved values. Its cycles may be spread over several calls, and when they run out the wait byte
 * is cleared and the program goes on. RecordEntry keeps only even program addresses and compacts
 * its list when the list grows past 100000.
 */
#include <gtest/gtest.h>

#include "common/test_program.h"
#include "translated/run_m68k.h"

using namespace korvex;

namespace {
// Used as the STOP operand so that the stop lowers the mask to 0 and a level 2 interrupt can end
// it.
constexpr uint32_t kStatusSupervisorMask0 = 0x2000;
}

TEST(RunM68K, TargetAlreadyReachedWithNothingPendingOnlySetsTheLimit) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.cycles = 500;
    // The target, 400, lies below the counter, 500, so nothing runs.
    RunM68K(cpu, 400, kRunInterp);
    EXPECT_EQ(cpu.cycles, 500u);
    EXPECT_EQ(cpu.pc, TestProgram::kStart);
    EXPECT_EQ(cpu.cycle_limit, 400u);
}

TEST(RunM68K, PendingInterruptIsTakenEvenWhenTheTargetIsReached) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.mask = 0;
    cpu.pending_level = 2;
    cpu.record_entries = 1;
    uint64_t before = cpu.cycles;
    // With mask 0 the level 2 interrupt is taken even though the target equals the counter. That
    // costs 44 cycles and records the handler's address.
    RunM68K(cpu, before, kRunInterp);
    EXPECT_EQ(cpu.pc, TestProgram::kHandler);
    EXPECT_EQ(cpu.cycles, before + 44);
    EXPECT_EQ(cpu.recorded, std::vector<uint32_t>{TestProgram::kHandler});
}

TEST(RunM68K, StoppedJumpsToTheTargetUntilAnInterruptEndsTheStop) {
    TestProgram program;
    program.Words(TestProgram::kStart, {op::kStop, kStatusSupervisorMask0, op::kBraSelf});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    // No interrupt is pending, so the stop jumps the counter to exactly 1000.
    RunM68K(cpu, 1000, kRunInterp);
    EXPECT_TRUE(cpu.stopped);
    EXPECT_EQ(cpu.cycles, 1000u);

    cpu.pending_level = 2;
    RunM68K(cpu, 2000, kRunInterp);
    EXPECT_FALSE(cpu.stopped);
    EXPECT_EQ(cpu.d[7], 1u);  // the handler ran
    EXPECT_GE(cpu.cycles, 2000u);
}

TEST(RunM68K, IdleSkipIsChargedAcrossCallsThenClearsItsWaitFlag) {
    TestProgram program;
    program.Words(TestProgram::kStart, {op::kAddqD0, op::kBraSelf});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    cpu.mask = 7;
    // Mask 7 keeps interrupts out, and pc and a7 match the saved idle values, so the skip applies.
    cpu.work_ram[0x1234] = 1;
    cpu.idle_cycles = 5000;
    cpu.idle_byte = 0x1234;
    cpu.idle_armed = 1;
    cpu.idle_pc = cpu.pc;
    cpu.idle_sp = cpu.a[7];
    cpu.cycles = 10000;

    // The 3000 cycles from 10000 to 13000 come out of the 5000, leaving 2000, and no instruction
    // runs.
    RunM68K(cpu, 13000, kRunInterp);
    EXPECT_EQ(cpu.cycles, 13000u);
    EXPECT_EQ(cpu.idle_cycles, 2000u);
    EXPECT_EQ(cpu.idle_armed, 1);
    EXPECT_EQ(cpu.d[0], 0u);  // nothing ran

    // The remaining 2000 run out at 15000. The skip then disarms, clears the byte at 0x1234, and
    // the pass continues into the addq.
    RunM68K(cpu, 20000, kRunInterp);
    EXPECT_EQ(cpu.idle_armed, 0);
    EXPECT_EQ(cpu.idle_cycles, 0u);
    EXPECT_EQ(cpu.work_ram[0x1234], 0);
    EXPECT_EQ(cpu.d[0], 1u);  // the pass went on into the program
    EXPECT_GE(cpu.cycles, 20000u);
}

TEST(RunM68K, IdleSkipWaitsWhileThePcIsElsewhere) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.idle_cycles = 100;
    cpu.idle_armed = 1;
    cpu.idle_pc = 0x500;
    cpu.idle_sp = cpu.a[7];
    // pc differs from idle_pc 0x500, so none of the 100 cycles are charged.
    RunM68K(cpu, 1000, kRunInterp);
    EXPECT_EQ(cpu.idle_cycles, 100u);
    EXPECT_EQ(cpu.idle_armed, 1);
}

TEST(RunM68K, ComputedJumpsAreRecordedInEveryInterpretedMode) {
    TestProgram program;
    program.Words(TestProgram::kStart, {0x41F8, 0x0500, op::kJmpA0});  // lea $500.w,a0; jmp (a0)
    program.Words(0x500, {op::kBraSelf});
    for (uint32_t mode : {kRunInterp, kRunBlocks, kRunNative}) {
        TestBoard board{program};
        M68K& cpu = board.cpu();
        cpu.record_entries = 1;
        RunM68K(cpu, 200, mode);
        EXPECT_EQ(cpu.pc, 0x500u) << mode;
        // Only the computed jmp (a0) target is recorded, in all three modes.
        EXPECT_EQ(cpu.recorded, std::vector<uint32_t>{0x500}) << mode;
    }
}

TEST(RunM68KDeathTest, CheckModeIsRefusedAtTheFirstCall) {
    TestBoard board{TestProgram{}};
    EXPECT_EXIT(RunM68K(board.cpu(), 0, kRunCheck), testing::ExitedWithCode(1),
                "this build cannot check translated code \\(build the check target\\)\n");
}

TEST(EntryRecord, OnlyEvenProgramAddressesWhileRecording) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.RecordEntry(0x400);
    EXPECT_TRUE(cpu.recorded.empty());
    cpu.record_entries = 1;
    // Odd addresses and these two higher addresses are all rejected.
    for (uint32_t address : {0x401u, 0x10000u, 0xFF0000u}) cpu.RecordEntry(address);
    EXPECT_TRUE(cpu.recorded.empty());
    cpu.RecordEntry(0x402);
    EXPECT_EQ(cpu.recorded.size(), 1u);
}

TEST(EntryRecord, OverflowSortsAndDropsRepeats) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.record_entries = 1;
    // Exactly 100000 entries are kept as they come; the next one sorts the list and removes
    // repeats, leaving one.
    for (int i = 0; i < 100000; ++i) cpu.RecordEntry(0x400);
    EXPECT_EQ(cpu.recorded.size(), 100000u);
    cpu.RecordEntry(0x400);
    EXPECT_EQ(cpu.recorded, std::vector<uint32_t>{0x400});

    Z80& z80 = board.machine->z80;
    z80.record_entries = 1;
    z80.RecordEntry(0x8000);
    EXPECT_TRUE(z80.recorded.empty());
    // 100001 alternating entries trigger the same compaction, leaving 0x10 and 0x11 in order.
    for (int i = 0; i <= 100000; ++i) z80.RecordEntry(uint16_t(0x10 + (i & 1)));
    EXPECT_EQ(z80.recorded, (std::vector<uint16_t>{0x10, 0x11}));
}
