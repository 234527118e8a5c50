// A copy of the game program with one rewrite registered, which is wrong, run as a process:
// the check's report and exit code 4, and the switches that leave the rewrite out.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "support/app_process.h"
#include "testrom_symbols.h"

namespace {

TEST(AppRewriteCheck, AWrongRewriteEndsTheRunWithCode4) {
    testfiles::TempFolder folder;
    char differs[160];
    std::snprintf(differs, sizeof differs,
                  "rewrite check_multiplier (%06X), call 1, differs: d0 06260061 (the game's: 06260060)"
                  " [FF003B] 61 (the game's: 60, was 00)\n",
                  testrom_symbols::check_multiplier);
    const std::string games = std::string("\x06\x26\x00\x60", 4), rewrites = std::string("\x06\x26\x00\x61", 4);
    const struct {
        std::vector<std::string> switches;
        int code;
        std::string err;      // with code 4, all but the cycle figures that end it
        std::string product;  // PRODUCT after the first frame: the rewrite's unless the game's routine ran
    } cases[] = {
        {{}, 0, "", rewrites},
        {{"--check-rewrites"}, 4,
         differs + std::string("rewrite check_multiplier                  1 calls, 1 differed; cycles short by "),
         games},
        {{"--check-rewrites", "--no-rewrites"}, 0, "rewrite check_multiplier                  0 calls, 0 differed\n",
         games},
        {{"--no-rewrites"}, 0, "", games},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.switches));
        const std::string trace = folder.Path() + "/product.bin";
        std::vector<std::string> arguments = {"--headless", "--rom",  VTRL_TESTROM_DIR "/vtrl.zip", "--frames", "2",
                                              "--cpu",      "interp", "--trace", "38-3B:" + trace};
        arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
        const apptest::ProcessResult result = apptest::Run(VTRL_APP_ONE_REWRITE, arguments);
        EXPECT_EQ(result.exit_code, c.code);
        EXPECT_EQ(result.out, "");
        if (c.code == 4) {
            ASSERT_EQ(result.err.substr(0, c.err.size()), c.err);
            EXPECT_TRUE(std::regex_match(result.err.substr(c.err.size()),
                                         std::regex("-?[0-9]+ to -?[0-9]+, -?[0-9]+ on average\n")))
                << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(apptest::ReadFile(trace).substr(0, 4), c.product);
    }
}

}  // namespace
