/*
 * Tests the address registry's hooks and rewrites, and CallGameRoutine. A hook is a callback that
 * returns whether it handled the address; when it declines, the game's own instruction there still
 * runs. A rewrite replaces a called routine: it runs, charges cycles and returns the way RTS
 * would, unless a condition set by RewriteWhen holds it back. CallGameRoutine runs a game routine
 * until its RTS and leaves the CPU's limit and call depth as it found them.
 */
#include <gtest/gtest.h>

#include "common/test_program.h"
#include "translated/rewrite_registry.h"
#include "translated/run_m68k.h"

using namespace korvex;

namespace {

// Calls the routine at the address the way the game would: return address on the stack.
void EnterAsCall(M68K& cpu, uint32_t routine, uint32_t return_address) {
    // Places the return address four bytes down the stack and points pc at the routine, so the
    // rewrite finds the state a JSR would leave.
    cpu.a[7] -= 4;
    cpu.Write(cpu.a[7], 2, return_address);
    cpu.pc = routine;
}

}  // namespace

TEST(RewriteRegistry, HookThatDeclinesLetsTheGamesCodeRun) {
    TestProgram program;
    program.Words(0x700, {op::kAddqD0, op::kBraSelf});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    int seen = 0;
    AddHook(0x700, "watch", [&](M68K&) {
        ++seen;
        return false;
    });
    EXPECT_TRUE(HasRewrite(0x700));
    EXPECT_FALSE(HasRewrite(0x701));
    cpu.pc = 0x700;
    // The hook declines, so the addq at 0x700 still runs and d0 becomes 1.
    RunM68K(cpu, cpu.cycles + 4, kRunInterp);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(cpu.d[0], 1u);
}

TEST(RewriteRegistry, PlainCallReturnsLikeRtsAfterItsCharge) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    AddRewrite(0x720, "plain", [](M68K& c) { c.d[1] = 5; }, 0, 0);
    uint32_t sp = cpu.a[7];
    EnterAsCall(cpu, 0x720, 0x1234);
    uint64_t before = cpu.cycles;
    EXPECT_TRUE(RunRewrite(cpu, 0x720));
    EXPECT_EQ(cpu.d[1], 5u);
    EXPECT_EQ(cpu.pc, 0x1234u);
    EXPECT_EQ(cpu.a[7], sp);
    // With both charge arguments zero the expected total is 116 cycles; the conditional case below
    // with a charge of 50 expects 50 plus 16.
    EXPECT_EQ(cpu.cycles, before + 116);
}

TEST(RewriteRegistry, ConditionThatFailsLeavesTheGamesRoutine) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    AddRewrite(0x740, "conditional", [](M68K& c) { c.d[1] = 9; }, 0, 50);
    bool allow = false;
    RewriteWhen(0x740, [&](M68K&) { return allow; });
    EnterAsCall(cpu, 0x740, 0x1234);
    // A failing condition runs nothing and leaves pc at the routine's entry, so the game's code
    // runs there instead.
    EXPECT_FALSE(RunRewrite(cpu, 0x740));
    EXPECT_EQ(cpu.pc, 0x740u);
    allow = true;
    uint64_t before = cpu.cycles;
    EXPECT_TRUE(RunRewrite(cpu, 0x740));
    EXPECT_EQ(cpu.cycles, before + 50 + 16);
}

TEST(RewriteRegistry, IdleSkipArmsAtTheReturnAddress) {
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    AddRewrite(0x760, "waits", [](M68K& c) { c.ArmIdleSkip(3000, 0x40); }, 0, 0);
    EnterAsCall(cpu, 0x760, 0x1234);
    cpu.cycle_limit = 99999;
    EXPECT_TRUE(RunRewrite(cpu, 0x760));
    EXPECT_EQ(cpu.idle_armed, 1);
    EXPECT_EQ(cpu.idle_pc, 0x1234u);
    EXPECT_EQ(cpu.idle_sp, cpu.a[7]);
    // Arming drops the cycle limit to zero, ending the current run, and sets the wait byte at
    // work_ram offset 0x40.
    EXPECT_EQ(cpu.cycle_limit, 0u);
    EXPECT_EQ(cpu.work_ram[0x40], 1);
}

TEST(RewriteRegistryDeathTest, ConditionForAMissingRewriteEndsTheRun) {
    EXPECT_EXIT(RewriteWhen(0x7FE, [](M68K&) { return true; }), testing::ExitedWithCode(1),
                "RewriteWhen: there is no rewrite at 0007FE\n");
}

TEST(CallGameRoutine, SingleRtsComesBackToTheMark) {
    TestProgram program;
    program.Words(0x780, {op::kRts});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    cpu.cycle_limit = 777;
    cpu.call_depth = 3;
    uint32_t sp = cpu.a[7];
    uint64_t before = cpu.cycles;
    cpu.CallGameRoutine(0x780);
    // The RTS comes back to the mark, 0xFEDCBA, with only 16 cycles charged and the stack, limit
    // and depth unchanged.
    EXPECT_EQ(cpu.pc, 0xFEDCBAu);
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(cpu.cycles, before + 16);
    EXPECT_EQ(cpu.cycle_limit, 777u);
    EXPECT_EQ(cpu.call_depth, 3u);
}

TEST(CallGameRoutineDeathTest, RoutineThatNeverReturnsEndsTheRun) {
    TestProgram program;
    program.Words(0x7A0, {op::kBraSelf});
    TestBoard board{program};
    // A branch to itself never reaches RTS; the run exits with code 1 and names the routine's
    // address.
    EXPECT_EXIT(CallGameRoutine(board.cpu(), 0x7A0), testing::ExitedWithCode(1), "0007A0");
}
