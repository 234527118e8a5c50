// Whole runs of the instruction exercisers: billions of instructions, so these carry the
// `long` label. With CI set in the environment the ten groups that take more than a second
// each are left out (the arithmetic groups, nine tenths of the run); the other 57 run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "z80_zex_harness.h"

namespace {

// adc/sbc hl, add hl, add ix, add iy, aluop a,nn, aluop a,<regs>, aluop a,<index halves>,
// aluop a,(ix+1), bit n,<regs>, <daa,cpl,scf,ccf>.
constexpr int kSlowGroups[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 12};

std::vector<int> GroupsToRun() {
    std::vector<int> groups;
    if (std::getenv("CI") == nullptr) return groups;  // empty: the whole table
    for (int group = 0; group < z80test::kZexGroups; ++group)
        if (std::find(std::begin(kSlowGroups), std::end(kSlowGroups), group) == std::end(kSlowGroups))
            groups.push_back(group);
    return groups;
}

class ZexFull : public testing::TestWithParam<const char*> {};

TEST_P(ZexFull, EveryGroupReportsOk) {
    std::vector<int> groups = GroupsToRun();
    int expected = groups.empty() ? z80test::kZexGroups : int(groups.size());

    z80test::ZexRun run = z80test::RunZex(GetParam(), groups);
    ASSERT_TRUE(run.loaded);
    EXPECT_TRUE(run.completed) << run.output;
    EXPECT_EQ(run.errors, 0) << run.output;
    EXPECT_EQ(run.ok, expected) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Exercisers, ZexFull, testing::Values("zexdoc", "zexall"),
                         [](testing::TestParamInfo<const char*> const& info) { return std::string(info.param); });

}  // namespace
