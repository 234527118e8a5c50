// The analysis stage on tests/ornast/analysis.s: routines, what they hold and their blocks.
#include <gtest/gtest.h>

#include <string>

#include "analysis_symbols.h"
#include "tools/ornast/m68k_analyse.h"

using namespace ornast;
using namespace analysis_symbols;

namespace {

// Reads the assembled analysis program, makes `hooked` a hook and records three entries before
// analysing. The entries are `inside`, 0x101 and 0x7FFFFE, and the first test expects the last two
// in ignored_entries.
class Analysis : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(read_program_binary(VTRL_ANALYSIS_BIN, inputs.image, error)) << error;
        inputs.hooks = {hooked};
        // Order matters for ignored_entries, which the first test compares as an ordered list.
        inputs.entries = {inside, 0x101, 0x7FFFFE};
        program = analyse_m68k(inputs);
    }

    // Index of the routine that begins exactly at the entry, or -1. An address held inside another
    // routine's blocks also gives -1, as `handler` shows.
    long routine(uint32_t entry) {
        auto found = program.routine_at.find(entry);
        return found == program.routine_at.end() ? -1 : long(found->second);
    }
    // The block that starts at the address, as (start, end), or (0, 0).
    std::pair<uint32_t, uint32_t> block(uint32_t start) {
        // Linear scan that returns the first block starting at the address.
        for (const M68KBlock& b : program.blocks)
            if (b.start == start) return {b.start, b.end};
        return {0, 0};
    }

    M68KInputs inputs;
    M68KProgram program;
};

}  // namespace

TEST_F(Analysis, EntryGroupsFormRoutines) {
    for (uint32_t entry : {start, hooked_sub, branch_to_handler, outer, inner_call, merge}) {
        EXPECT_GE(routine(entry), 0) << std::hex << entry;
    }
    // routine() is checked non-negative above, so the casts to size_t index valid routines.
    EXPECT_EQ(program.routines[size_t(routine(outer))].group, EntryGroup::Subroutine);
    EXPECT_EQ(program.routines[size_t(routine(start))].group, EntryGroup::Reset);
    EXPECT_EQ(program.routines[size_t(routine(inside))].group, EntryGroup::Recorded);
    EXPECT_EQ(program.ignored_entries, (std::vector<uint32_t>{0x101, 0x7FFFFE}));
}

TEST_F(Analysis, AHookStopsTheStreamAndGetsNoRoutine) {
    EXPECT_EQ(program.holder_of(hooked), -1);
    EXPECT_EQ(routine(hooked), -1);
    // The block from hooked_sub ends at the hook itself: the stream stops there and no block or
    // routine covers `hooked`.
    EXPECT_EQ(block(hooked_sub), std::make_pair(hooked_sub, hooked));
}

TEST_F(Analysis, ALaterGroupsEntryThatARoutineHoldsIsOneOfItsBlocks) {
    EXPECT_EQ(routine(handler), -1);
    long holder = program.holder_of(handler);
    ASSERT_EQ(holder, routine(branch_to_handler));
    // Instead of a routine of its own, the later entry becomes a block start inside the routine
    // that already holds it.
    EXPECT_TRUE(program.is_block_start(size_t(holder), handler));
}

TEST_F(Analysis, AnEntryInsideAnInstructionOverlapsAndLeavesIntoABlock) {
    size_t outer_routine = size_t(routine(outer));
    EXPECT_EQ(block(inside), std::make_pair(inside, outer_next));
    EXPECT_EQ(block(outer), std::make_pair(outer, outer_next));
    // `outer_next`, where both overlapping blocks end, belongs to the routine at `outer` and
    // starts one of its blocks.
    EXPECT_EQ(program.holder_of(outer_next), long(outer_routine));
    EXPECT_TRUE(program.is_block_start(outer_routine, outer_next));
}

TEST_F(Analysis, BlocksEndWhereTheStreamStopsOrTwoInstructionsMeet) {
    // The call's block stops where the routine at `merge` begins.
    EXPECT_EQ(block(inner_call), std::make_pair(inner_call, merge));
    EXPECT_EQ(program.holder_of(merge), routine(merge));
    size_t merge_routine = size_t(routine(merge));
    EXPECT_EQ(program.routines[merge_routine].block_starts, (std::vector<uint32_t>{merge, mid, merged}));
    // The MOVE's block takes in the whole MOVE but its range ends where the routine's block at
    // `mid` starts: one routine's ranges never overlap.
    EXPECT_EQ(block(merge), std::make_pair(merge, mid));
    EXPECT_EQ(block(mid), std::make_pair(mid, merged));
}
