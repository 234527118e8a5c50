// The rewrite check: every call also runs the game's routine and compares.
#include <gtest/gtest.h>

#include "common/test_program.h"
#include "translated/rewrite_registry.h"

using namespace korvex;

namespace {

constexpr uint32_t kReturn = 0x1234;

void EnterAsCall(M68K& cpu, uint32_t routine) {
    cpu.a[7] -= 4;
    cpu.Write(cpu.a[7], 2, kReturn);
    cpu.pc = routine;
}

// Game routines: moveq #2,d2; rts  and  move.b #$AB,$FF0010; rts
TestProgram Program() {
    TestProgram program;
    program.Words(0x800, {0x7402, op::kRts});
    program.Words(0x820, {0x13FC, 0x00AB, 0x00FF, 0x0010, op::kRts});
    program.Words(0x840, {0x7402, op::kRts});
    return program;
}

}  // namespace

TEST(RewriteCheck, DifferencesAreReportedAndCountedAndMatchesAreNot) {
    SetRewriteModes(true, false);
    AddRewrite(0x800, "right", [](M68K& c) { c.d[2] = 2; }, 0, 0);
    AddRewrite(0x820, "wrong", [](M68K& c) { c.d[2] = 1; c.work_ram[0x10] = 0xAC; }, 0, 0);
    AddRewrite(0x840, "masked", [](M68K& c) { c.d[2] = 7; }, 1u << 2, 0);
    TestBoard board{Program()};
    M68K& cpu = board.cpu();

    for (uint32_t routine : {0x800u, 0x840u}) {
        EnterAsCall(cpu, routine);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(RunRewrite(cpu, routine));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(cpu.pc, kReturn);
        EXPECT_EQ(cpu.d[2], 2u);  // the game's result stands
    }

    EnterAsCall(cpu, 0x820);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunRewrite(cpu, 0x820));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rewrite wrong (000820), call 1, differs: d2 00000001 (the game's: 00000002)"
              " flags 00 (the game's: 08) [FF0010] AC (the game's: AB, was 00)\n");
    EXPECT_EQ(cpu.work_ram[0x10], 0xAB);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReportRewrites());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("rewrite right                             1 calls, 0 differed; cycles short by"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("rewrite wrong                             1 calls, 1 differed"), std::string::npos);
}

TEST(RewriteCheck, IdleCyclesAreChargedAtOnceUnderTheCheck) {
    SetRewriteModes(true, false);
    AddRewrite(0x860, "waits", [](M68K& c) { c.ArmIdleSkip(500, 0x20); c.d[2] = 2; }, 0, 0);
    TestProgram program = Program();
    program.Words(0x860, {0x7402, op::kRts});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    EnterAsCall(cpu, 0x860);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunRewrite(cpu, 0x860));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cpu.idle_armed, 0);
    EXPECT_EQ(cpu.idle_cycles, 0u);
    EXPECT_EQ(cpu.work_ram[0x20], 0);
}
