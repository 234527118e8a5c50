// The rewrite check: every call also runs the game's routine and compares.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/test_program.h"
#include "translated/rewrite_registry.h"

using namespace korvex;

namespace {

// EnterAsCall pushes this as the return address. Finding pc equal to it after RunRewrite shows the
// routine's RTS popped the pushed long.
constexpr uint32_t kReturn = 0x1234;

// Acts like a subroutine call: a7 drops by 4, kReturn is written there as a long, and pc moves to
// the routine.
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
    // This is the same code as at 0x800, so the masked rewrite below is compared against a game
    // routine that also leaves d2 = 2.
    program.Words(0x840, {0x7402, op::kRts});
    return program;
}

}  // namespace

TEST(RewriteCheck, DifferencesAreReportedAndCountedAndMatchesAreNot) {
    SetRewriteModes(true, false);
    AddRewrite(0x800, "right", [](M68K& c) { c.d[2] = 2; }, 0, 0);
    AddRewrite(0x820, "wrong", [](M68K& c) { c.d[2] = 1; c.work_ram[0x10] = 0xAC; }, 0, 0);
    // Bit 2 of the mask keeps d2 out of the comparison, so this rewrite's 7 against the game's 2
    // is not reported.
    AddRewrite(0x840, "masked", [](M68K& c) { c.d[2] = 7; }, 1u << 2, 0);
    TestBoard board{Program()};
    M68K& cpu = board.cpu();

    // Neither call reports anything: 0x800's rewrite agrees, and 0x840's only difference is in the
    // masked d2. Both return to kReturn holding the game's d2.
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
    // The report lists the differing register, then the flags (the game's move.b of a negative
    // byte sets N, 0x08), then each memory byte with its value before the call. Afterwards the
    // game's 0xAB is what RAM holds.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rewrite wrong (000820), call 1, differs: d2 00000001 (the game's: 00000002)"
              " flags 00 (the game's: 08) [FF0010] AC (the game's: AB, was 00)\n");
    EXPECT_EQ(cpu.work_ram[0x10], 0xAB);

    testing::internal::CaptureStderr();
    // The summary row carries the calls and differed counts in a column after the padded name.
    EXPECT_FALSE(ReportRewrites());
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("rewrite right                             1 calls, 0 differed; cycles short by"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("rewrite wrong                             1 calls, 1 differed"), std::string::npos);
}

TEST(RewriteCheck, IdleCyclesAreChargedAtOnceUnderTheCheck) {
    SetRewriteModes(true, false);
    // The rewrite arms an idle skip. After the checked call nothing is still armed or pending, and
    // the byte at 0x20 is left untouched.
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

namespace {

// Rows that differ from a game routine that is a plain RTS only where the rewrite wrote work
// RAM (flipped bytes at `work`) or graphics RAM (`graphics`).
struct CompareCase {
    const char* name;
    uint32_t mask;
    std::vector<uint32_t> work, graphics;
    std::string differences;  // the report line's text after "differs:", empty for none
};

// One report entry for a byte the rewrite flipped with 0x5A from 00, while the game left it at 00.
std::string Flipped(uint32_t address) {
    char text[48];
    std::snprintf(text, sizeof text, " [%06X] 5A (the game's: 00, was 00)", address);
    return text;
}

// Entries for count consecutive bytes starting at base + first.
std::string FlippedRange(uint32_t base, uint32_t first, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += Flipped(base + first + uint32_t(k));
    return text;
}

}  // namespace

// The game's a7 after the return is 0xFFFF00: the 512 bytes below it are its routine's frame
// (the return address at 0xFFFEFC stays untouched).
TEST(RewriteCheck, WorkAndGraphicsDifferencesAsTheReportListsThem) {
    SetRewriteModes(true, false);
    // Exclusions are half-open: 0xFF3000 and 0xFF300F are skipped, but 0xFF3010 is reported. An
    // end of 0x1000000 reaches the last work RAM byte.
    ExcludeFromRewriteCheck(0xFF3000, 0xFF3010);
    ExcludeFromRewriteCheck(0xFFFFF0, 0x1000000);  // the end of work RAM
    // Traced outcomes: flips at 0xFFFD00 and 0xFFFEFB lie in the 512-byte frame and are ignored,
    // while the ones just outside it are listed. A line lists at most eight bytes and marks the
    // rest with " ...". Graphics bytes count toward those eight, and they are compared only under
    // kCheckGraphics, at 0x900000 onward.
    const CompareCase cases[] = {
        {"stack window", 0, {0xFCFF, 0xFD00, 0xFEFB, 0xFF00}, {}, Flipped(0xFFFCFF) + Flipped(0xFFFF00)},
        {"eight bytes", 0, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}, {},
         FlippedRange(0xFF0000, 0x100, 8)},
        {"nine bytes", 0, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108}, {},
         FlippedRange(0xFF0000, 0x100, 8) + " ..."},
        {"graphics compared", kCheckGraphics, {0x200}, {0x10}, Flipped(0xFF0200) + Flipped(0x900010)},
        {"graphics not compared", 0, {}, {0x10, 0x11}, ""},
        {"graphics count with work RAM", kCheckGraphics, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106},
         {0x20, 0x21}, FlippedRange(0xFF0000, 0x100, 7) + Flipped(0x900020) + " ..."},
        {"excluded ranges", 0, {0x2FFF, 0x3000, 0x300F, 0x3010, 0xFFEF, 0xFFF0, 0xFFFF}, {},
         Flipped(0xFF2FFF) + Flipped(0xFF3010) + Flipped(0xFFFFEF)},
    };
    // Each case gets its own routine address (0xA10, 0xA20, ...), so RewriteRows().back() is that
    // case's row.
    uint32_t address = 0xA00;
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        address += 0x10;
        TestProgram program;
        program.Words(address, {op::kRts});
        TestBoard board{program};
        M68K& cpu = board.cpu();
        // c is captured by reference and stays valid, since cases outlives the loop.
        AddRewrite(address, c.name, [&c](M68K& m) {
            for (uint32_t j : c.work) m.work_ram[j] ^= 0x5A;
            for (uint32_t j : c.graphics) m.graphics_ram[j] ^= 0x5A;
        }, c.mask, 0);
        EnterAsCall(cpu, address);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(RunRewrite(cpu, address));
        char head[64];
        std::snprintf(head, sizeof head, "rewrite %s (%06X), call 1, differs:", c.name, address);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.differences.empty() ? "" : head + c.differences + "\n");
        EXPECT_EQ(RewriteRows().back().differed, c.differences.empty() ? 0u : 1u);
        if (c.mask & kCheckGraphics) {
            for (uint32_t j : c.graphics) EXPECT_EQ(cpu.graphics_ram[j], 0) << j;  // the game's result stands
        }
    }
}

// Calls 1, 2, 4, 5 and 6 differ and are reported; call 3 matches; 7 and 8 differ silently.
TEST(RewriteCheck, OnlyTheFirstFiveDifferingCallsAreReported) {
    SetRewriteModes(true, false);
    TestProgram program;
    program.Words(0xB00, {op::kRts});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    // Counts the rewrite's calls, so that only the third leaves d5 alone and matches the game.
    int call = 0;
    AddRewrite(0xB00, "often wrong", [&](M68K& m) {
        if (++call != 3) m.d[5] = 0x55;
    }, 0, 0);
    testing::internal::CaptureStderr();
    // Seven of the eight calls differ, but only the first five differing calls (1, 2, 4, 5 and 6)
    // print a line. Calls 7 and 8 are only counted.
    for (int k = 0; k < 8; ++k) {
        EnterAsCall(cpu, 0xB00);
        EXPECT_TRUE(RunRewrite(cpu, 0xB00));
    }
    std::string expected;
    for (int reported : {1, 2, 4, 5, 6})
        expected += "rewrite often wrong (000B00), call " + std::to_string(reported) +
                    ", differs: d5 00000055 (the game's: 00000000)\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    EXPECT_EQ(RewriteRows().back().calls, 8u);
    EXPECT_EQ(RewriteRows().back().differed, 7u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReportRewrites());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("rewrite often wrong                       8 calls, 7 differed; cycles short by"),
              std::string::npos)
        << report;
}

// The game's routine runs at most 20,000,001 instructions under the check: subq.l #1,d0;
// bne.s back; rts runs 2 x d0 + 1 of them.
TEST(RewriteCheckDeathTest, TheGamesRoutineHasAnInstructionLimit) {
    SetRewriteModes(true, false);
    TestProgram program;
    // 0x5380 is subq.l #1,d0 and 0x66FC is bne.s back to it. A start of d0 = 10,000,000 runs
    // 20,000,001 instructions, exactly the limit. A start of 10,000,001 runs 20,000,003, and the
    // check exits with code 1.
    program.Words(0xC00, {0x5380, 0x66FC, op::kRts});
    TestBoard board{program};
    M68K& cpu = board.cpu();
    // The rewrite ends with d0 = 0 like the game. kCheckSkipFlags keeps flags out of the
    // comparison, since the game's last subq sets them and the rewrite doesn't.
    AddRewrite(0xC00, "counts down", [](M68K& m) { m.d[0] = 0; }, kCheckSkipFlags, 0);
    EnterAsCall(cpu, 0xC00);
    cpu.d[0] = 10000000;
    const uint32_t sp = cpu.a[7];
    EXPECT_TRUE(RunRewrite(cpu, 0xC00));
    EXPECT_EQ(cpu.pc, kReturn);
    // The game's RTS has popped the return address, so a7 is back where it was before EnterAsCall.
    EXPECT_EQ(cpu.a[7], sp + 4);
    EXPECT_EQ(RewriteRows().back().differed, 0u);

    EnterAsCall(cpu, 0xC00);
    cpu.d[0] = 10000001;
    EXPECT_EXIT(RunRewrite(cpu, 0xC00), testing::ExitedWithCode(1),
                "^the routine at 000C00 did not return \\(a rewrite's original has to, without waiting for "
                "anything\\)\n$");
}
