// A copy of the game program with one rewrite registered, which is wrong, run as a process:
// the check's report and exit code 4, and the switches that leave the rewrite out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
    const std::string report = "rewrite check_multiplier                  1 calls, 1 differed; cycles short by ";
    const struct {
        std::vector<std::string> switches;
        int code;
        std::string err_start;  // the whole standard error when it ends in a line feed
        std::string product;    // PRODUCT after the first frame
    } cases[] = {
        {{}, 0, "", std::string("\x06\x26\x00\x61", 4)},
        {{"--check-rewrites"}, 4, differs + report, std::string("\x06\x26\x00\x60", 4)},
        {{"--check-rewrites", "--no-rewrites"}, 0, "rewrite check_multiplier                  0 calls, 0 differed\n",
         std::string("\x06\x26\x00\x60", 4)},
        {{"--no-rewrites"}, 0, "", std::string("\x06\x26\x00\x60", 4)},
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
        if (!c.err_start.empty() && c.err_start.back() == '\n') {
            EXPECT_EQ(result.err, c.err_start);
        } else {
            EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.code == 4 ? 2 : 0) << result.err;
        }
        EXPECT_EQ(apptest::ReadFile(trace).substr(0, 4), c.product);
    }
}

}  // namespace
