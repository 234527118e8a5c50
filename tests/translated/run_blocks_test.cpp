// Block boundaries and translated routines, with hand-made tables for a small program.
#include <gtest/gtest.h>

#include "common/test_program.h"
#include "translated/block_lookup.h"
#include "translated/rewrite_registry.h"
#include "translated/run_m68k.h"

using namespace korvex;

namespace {

// Stands in for the translation of the block at 0x420: d0 := 42, 10 cycles, on to 0x408.
void Routine420(M68K& cpu) {
    if (cpu.pc != 0x420) FatalNoBlock(cpu, 0x420);
    cpu.d[0] = 42;
    cpu.cycles += 10;
    cpu.pc = 0x408;
}
void Unused(M68K&) {}

// 0x400: move #$2000,sr; nop; nop | 0x408: bra.s self | 0x420: (translated)
const BlockEntry kEntries[] = {{0x400, Unused}, {0x408, Unused}, {0x420, Routine420}};
const BlockRange kRanges[] = {{0x400, 0x408}, {0x408, 0x40A}, {0x420, 0x424}};

TestProgram Program() {
    TestProgram program;
    program.Words(0x400, {0x46FC, 0x2000, op::kNop, op::kNop, op::kBraSelf});
    return program;
}

// The interrupt's frame lies just below the initial stack pointer: status word, then pc.
uint32_t StackedReturnAddress(Machine& machine) {
    uint32_t frame = TestProgram::kStack - 6;
    return uint32_t(machine.Read16(frame + 2)) << 16 | machine.Read16(frame + 4);
}

}  // namespace

namespace korvex {
const TableView<BlockEntry> BlockEntries{kEntries, 3};
const TableView<BlockRange> BlockRanges{kRanges, 3};
const TableView<uint32_t> KnownHooks{nullptr, 0};
const TableView<SoundBlockEntry> SoundBlockEntries{nullptr, 0};
const TableView<SoundBlockRange> SoundBlockRanges{nullptr, 0};
}  // namespace korvex

TEST(RunModes, BlocksModeTakesInterruptsOnlyAtBlockStarts) {
    struct Case {
        uint32_t mode;
        uint32_t stacked_pc;
    } cases[] = {{kRunInterp, 0x404}, {kRunBlocks, 0x408}};
    for (const Case& c : cases) {
        TestBoard board{Program()};
        M68K& cpu = board.cpu();
        cpu.pending_level = 2;  // waits behind mask 7 until the program lowers it
        RunM68K(cpu, 300, c.mode);
        EXPECT_EQ(cpu.d[7], 1u) << c.mode;
        EXPECT_EQ(StackedReturnAddress(*board.machine), c.stacked_pc) << c.mode;
    }
}

TEST(RunModes, NativeModeCallsTheRoutineOfTheBlockAtThePc) {
    TestBoard board{Program()};
    M68K& cpu = board.cpu();
    cpu.pc = 0x420;
    cpu.record_entries = 1;
    uint64_t before = cpu.cycles;
    RunM68K(cpu, before + 5, kRunNative);
    EXPECT_EQ(cpu.d[0], 42u);
    EXPECT_EQ(cpu.pc, 0x408u);
    EXPECT_EQ(cpu.cycles, before + 10);
    EXPECT_TRUE(cpu.recorded.empty());  // 0x408 is a block start
}

TEST(RunModes, NativeModeInsideABlockInterpretsUpToTheNextBlockStart) {
    TestBoard board{Program()};
    M68K& cpu = board.cpu();
    cpu.pc = 0x404;  // covered, no routine
    RunM68K(cpu, cpu.cycles + 1, kRunNative);
    EXPECT_EQ(cpu.pc, 0x408u);
    EXPECT_EQ(cpu.instruction_count, 2u);
}

// The first run checks every registry row against the translation; each case needs a
// fresh process, so these death tests re-run the program.
TEST(RunModesDeathTest, RegistryRowsInsideTranslatedCodeEndTheFirstRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto first_run_with_hook_at = [](uint32_t address, const char* name) {
        AddHook(address, name, [](M68K&) { return false; });
        TestBoard board{Program()};
        RunM68K(board.cpu(), 10, kRunInterp);
        std::exit(0);
    };
    EXPECT_EXIT(first_run_with_hook_at(0x408, "late"), testing::ExitedWithCode(1),
                "the hook late at 000408 was added after the game's code was translated: translate it again\n");
    EXPECT_EXIT(first_run_with_hook_at(0x404, "middle"), testing::ExitedWithCode(1),
                "the hook middle is at 000404, which is not where a block starts\n");
    EXPECT_EXIT(first_run_with_hook_at(0x430, "outside"), testing::ExitedWithCode(0), "");
}
