// Diagnostics that could flood: the write watch and instructions the interpreter does not run.
// Their line budgets are process-wide, so each is exercised by exactly one test here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/m68k.h"
#include "board/support/flat_bus.h"

namespace {

using korvex::M68K;

int CountLines(std::string const& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(M68kWriteWatch, ReportsWritesThatMeetTheRangeUntilItsBudgetIsSpent) {
    FlatBus bus;
    M68K cpu;
    cpu.bus = &bus;
    cpu.instruction_address = 0x012345;
    cpu.cycles = 77;
    struct Case {
        uint32_t low, high, address;
        int size;
        uint32_t value;
        const char* line;  // nullptr: nothing reported
    };
    const Case cases[] = {
        {0xFF0000, 0xFF0000, 0xFEFFFE, 2, 0x11223344, "watch: 012345 writes 11223344 to FEFFFE (cycle 77)\n"},
        {0xFF0000, 0xFF0000, 0xFF0001, 0, 0xAB, nullptr},
        {0xFF0000, 0xFF0000, 0x01FF0000, 0, 0x1AB, "watch: 012345 writes AB to FF0000 (cycle 77)\n"},
        {0xFF0000, 0xFF00FF, 0xFF00FF, 1, 0x0042, "watch: 012345 writes 0042 to FF00FF (cycle 77)\n"},
        {0xFF0002, 0xFF0003, 0xFF0000, 1, 0x1234, nullptr},
        {1, 0, 0x000000, 1, 0x1234, nullptr},  // the empty range
    };
    int lines = 0;
    for (Case const& k : cases) {
        cpu.watch_low = k.low;
        cpu.watch_high = k.high;
        testing::internal::CaptureStderr();
        cpu.Write(k.address, k.size, k.value);
        std::string text = testing::internal::GetCapturedStderr();
        EXPECT_EQ(text, k.line ? k.line : "") << std::hex << k.address;
        lines += CountLines(text);
    }

    // Stack pushes and operand writes are watched too; after 2,000 lines nothing more is said.
    cpu.watch_low = 0;
    cpu.watch_high = 0xFFFFFF;
    cpu.a[7] = 0x8000;
    testing::internal::CaptureStderr();
    cpu.Push16(0x1234);
    cpu.WriteOperand({korvex::Operand::Memory, 0x100}, 0, 1);
    for (int i = 0; i < 2100; ++i) cpu.Write(0x100, 1, i);
    lines += CountLines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(lines, 2000);
    EXPECT_EQ(bus.Word(0x100), 2099) << "the writes themselves are never affected";
    EXPECT_EQ(bus.Word(0x7FFE), 0x1234);
}

TEST(M68kIllegalInstruction, PrintsEightLinesAndAlwaysTakesTheException) {
    FlatBus bus;
    M68K cpu;
    cpu.bus = &bus;
    bus.Poke32(4 * 4, 0x4000);
    bus.Poke32(10 * 4, 0xA000);
    bus.Poke32(11 * 4, 0xF000);
    struct Case {
        uint16_t opcode;
        uint32_t handler;
    };
    const Case cases[] = {{0x42C0, 0x4000}, {0xA000, 0xA000}, {0xF123, 0xF000}, {0x4E7A, 0x4000}};
    std::string all;
    for (int i = 0; i < 9; ++i) {
        Case const& k = cases[i % 4];
        cpu.a[7] = 0x9000;
        cpu.instruction_cycles = 0;
        testing::internal::CaptureStderr();
        cpu.IllegalInstruction(k.opcode, 0x800);
        std::string text = testing::internal::GetCapturedStderr();
        all += text;
        EXPECT_EQ(cpu.instruction_cycles, 34u);
        EXPECT_EQ(cpu.pc, k.handler);
        EXPECT_EQ(bus.Long(cpu.a[7] + 2), 0x800u) << "the instruction's own address is stacked";
        if (i == 0) {
            EXPECT_EQ(text, "68000: instruction 42C0 at 000800 is not one this interpreter runs\n");
        }
        if (i == 8) {
            EXPECT_EQ(text, "") << "the ninth prints nothing";
        }
    }
    EXPECT_EQ(CountLines(all), 8);
}

}  // namespace
