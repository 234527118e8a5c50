// Runs every recorded single-instruction case of tests/data/m68000-singlestep (see its README)
// through M68K::Step and compares registers, status register, pc, memory and cycles.
#include <gtest/gtest.h>

#include <string>

#include "common/m68k_singlestep_cases.h"

namespace {

class SingleStep : public testing::TestWithParam<std::string> {};

TEST_P(SingleStep, EveryCaseMatches) {
    singlestep::CaseReader reader(singlestep::DataPath(GetParam()));
    ASSERT_TRUE(reader.opened()) << GetParam();
    static singlestep::Runner runner;  // one 16 MiB memory for the whole program
    int cases = 0, failures = 0;
    singlestep::Case test;
    while (reader.Next(test)) {
        ++cases;
        std::string diff = runner.Run(test, [](korvex::M68K& cpu) { return cpu.Step(); });
        if (!diff.empty() && ++failures <= 5) ADD_FAILURE() << test.name << ":" << diff;
    }
    EXPECT_FALSE(reader.broken()) << "unreadable line " << cases + 1;
    EXPECT_GT(cases, 0);
    EXPECT_EQ(failures, 0) << "of " << cases << " cases";
}

INSTANTIATE_TEST_SUITE_P(M68000, SingleStep, testing::ValuesIn(singlestep::DataFiles()),
                         [](testing::TestParamInfo<std::string> const& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

}  // namespace
