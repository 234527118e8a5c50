#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_program.h"

using namespace korvex;

namespace {

// move #$2000,sr; bra.s self: the program takes every interrupt.
TestProgram OpenToInterrupts() {
    TestProgram program;
    program.Words(TestProgram::kStart, {0x46FC, 0x2000, op::kBraSelf});
    return program;
}

void RunLines(Machine& m, int count) {
    for (int i = 0; i < count; ++i) m.RunLine();
}

}  // namespace

TEST(FrameSchedule, FirstFrameRuns240LinesThenEachFrame262) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    m.RunFrame();
    EXPECT_EQ(m.line, 240);
    EXPECT_EQ(m.line_end, 240u * 1024);
    EXPECT_EQ(m.z80.cycles, 240u * 512);
    EXPECT_EQ(m.vblank_flag, 0);
    EXPECT_EQ(m.samples.size(), 2u * 369);

    m.samples.clear();
    m.RunFrame();
    EXPECT_EQ(m.line_end, 502u * 1024);
    // vblank stays pending because the CPU starts with interrupt mask 7 and the test program never
    // lowers it.
    EXPECT_EQ(m.vblank_flag, 1);  // raised at line 240, not taken behind mask 7
    EXPECT_EQ(m.m68k.pending_level, 2);
    EXPECT_EQ(m.frame_count, 2u);
}

TEST(FrameSchedule, SpeedFactorScales68000CyclesOnly) {
    for (int speed : {1, 3}) {
        TestBoard board{TestProgram{}};
        Machine& m = *board.machine;
        m.speed_factor = speed;
        m.RunFrame();
        uint64_t cpu_before = m.line_end, z80_before = m.z80.cycles;
        m.RunFrame();
        // 268288 is 262 lines of 1024 cycles, multiplied by the speed factor.
        EXPECT_EQ(m.line_end - cpu_before, 268288u * uint64_t(speed));
        // 134144 is 262 lines of 512 Z80 cycles, the same at any speed.
        EXPECT_EQ(m.z80.cycles - z80_before, 134144u);
        EXPECT_GE(m.m68k.cycles, m.line_end);
    }
}

TEST(FrameSchedule, RasterCounterHitsOnItsReloadLine) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    m.raster_reload1 = 100;
    m.raster_position = 0x40;
    RunLines(m, 100);
    EXPECT_EQ(m.raster_flag, 0);
    uint64_t line_start = m.line_end;
    m.RunLine();  // line 100
    EXPECT_EQ(m.raster_flag, 1);
    // Level 4 is the raster interrupt alone; vblank alone gave level 2 above.
    EXPECT_EQ(m.m68k.pending_level, 4);
    EXPECT_EQ(m.raster_position_in_use, 0x40);
    EXPECT_GE(m.m68k.cycles, line_start + 1024);
}

TEST(FrameSchedule, RasterReloadZeroHitsOnLineZeroOfEveryFrame) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    m.raster_reload1 = 0;
    m.RunLine();
    EXPECT_EQ(m.raster_flag, 1);
    m.raster_flag = 0;
    // 1 plus 261 lines makes one 262-line frame, so the line counter is back at 0.
    RunLines(m, 261);
    EXPECT_EQ(m.raster_flag, 0);
    EXPECT_EQ(m.line, 0);
    m.RunLine();
    EXPECT_EQ(m.raster_flag, 1);
}

TEST(FrameSchedule, VblankWithRasterPendingGivesLevelSixAndTakingItClearsBoth) {
    TestBoard board{OpenToInterrupts()};
    Machine& m = *board.machine;
    m.m68k.mask = 7;
    RunLines(m, 240);
    m.m68k.mask = 7;
    m.raster_flag = 1;  // a raster interrupt still waiting
    m.RunLine();        // line 240
    // With vblank and raster both pending, the level is 6.
    EXPECT_EQ(m.m68k.pending_level, 6);

    m.m68k.mask = 6;  // level 6 waits behind mask 6
    m.RunLine();
    EXPECT_EQ(m.vblank_flag, 1);
    EXPECT_EQ(m.raster_flag, 1);

    m.m68k.mask = 5;
    // Taking the level 6 interrupt clears both flags at once.
    m.RunLine();
    EXPECT_EQ(m.vblank_flag, 0);
    EXPECT_EQ(m.raster_flag, 0);
    EXPECT_EQ(m.m68k.pending_level, 0);
    EXPECT_EQ(m.m68k.d[7], 1u);
}

// KORVEX_WIDE is read once per process, so each value is tried in a child process.
TEST(FrameScheduleDeathTest, WidescreenBorderFromTheEnvironmentIsClamped) {
    struct Case {
        const char* value;
        int pitch;
    } cases[] = {{"100", 512}, {"-5", 384}, {"wide", 384}, {"16", 416}};
    for (const Case& c : cases) {
        // Each value runs in its own child process, so the setenv and the once-per-process read
        // stay out of the parent.
        EXPECT_EXIT(
            {
                setenv("KORVEX_WIDE", c.value, 1);
                TestBoard board{TestProgram{}};
                board.machine->RunFrame();
                std::exit(board.machine->line_pitch == c.pitch ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.value;
    }
}
