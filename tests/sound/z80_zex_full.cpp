// Whole runs of the instruction exercisers: billions of instructions, so these carry the
// `long` label. With CI set in the environment only the first groups run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "z80_zex_harness.h"

namespace {

constexpr int kCiGroups = 12;

class ZexFull : public testing::TestWithParam<const char*> {};

TEST_P(ZexFull, EveryGroupReportsOk) {
    std::vector<int> groups;
    if (std::getenv("CI") != nullptr)
        for (int group = 0; group < kCiGroups; ++group) groups.push_back(group);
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
