// Rewrites left out by name or altogether; hooks always run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_program.h"
#include "translated/rewrite_registry.h"

using namespace korvex;

TEST(RewriteSkip, NamedRewritesAreSkippedAndNoRewritesKeepsHooks) {
    // Read once, at the first rewrite row reached; the blank after the comma belongs to the name.
    setenv("KORVEX_SKIP_REWRITES", "first, second", 1);
    int ran = 0, hooked = 0;
    AddRewrite(0x900, "first", [&](M68K&) { ++ran; }, 0, 0);
    AddRewrite(0x920, "second", [&](M68K&) { ++ran; }, 0, 0);
    AddRewrite(0x940, " second", [&](M68K&) { ++ran; }, 0, 0);
    AddHook(0x960, "hook", [&](M68K&) { ++hooked; return true; });
    TestBoard board{TestProgram{}};
    M68K& cpu = board.cpu();
    cpu.a[7] -= 4;
    cpu.Write(cpu.a[7], 2, 0x400);
    uint32_t sp = cpu.a[7];

    EXPECT_FALSE(RunRewrite(cpu, 0x900));
    EXPECT_TRUE(RunRewrite(cpu, 0x920));
    cpu.a[7] = sp;
    EXPECT_FALSE(RunRewrite(cpu, 0x940));
    EXPECT_EQ(ran, 1);

    SetRewriteModes(false, true);
    EXPECT_FALSE(RunRewrite(cpu, 0x920));
    EXPECT_TRUE(RunRewrite(cpu, 0x960));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(hooked, 1);
}
