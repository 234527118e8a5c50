#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/machine.h"
#include "memory_map_test_board.h"

namespace {

// The report budget is one per process, so this program holds a single test that spends it.
TEST(MemoryMapUnmapped, ReportsTheFirst200UnmappedAccesses) {
    setenv("KORVEX_UNMAPPED", "1", 1);
    MapBoard board;
    korvex::Machine& m = *board.machine;
    m.m68k.pc = 0x00ABCE;

    struct Access {
        void (*run)(korvex::Machine&);
        char const* line;  // empty: nothing printed
    };
    Access const accesses[] = {
        {[](korvex::Machine& b) { b.Write16(0x000100, 0x1234); }, "write of 000100 (pc 00ABCE): nothing there\n"},
        {[](korvex::Machine& b) { b.Read8(0x8040B1); }, ""},
        {[](korvex::Machine& b) { b.Read16(0x800100); }, "read of 800100 (pc 00ABCE): nothing there\n"},
        {[](korvex::Machine& b) { b.Write8(0x804031, 0x55); }, "write of 804030 (pc 00ABCE): nothing there\n"},
        {[](korvex::Machine& b) { b.Read8(0x930001); }, "read of 930000 (pc 00ABCE): nothing there\n"},
        {[](korvex::Machine& b) { b.Write16(0x8040A0, 1); }, ""},  // ignored, not unmapped
        {[](korvex::Machine& b) { b.Write16(0x664000, 1); }, ""},
        {[](korvex::Machine& b) { b.Read16(0x3FFFFE); }, ""},      // program window past the set
    };
    int reported = 0;
    for (Access const& a : accesses) {
        testing::internal::CaptureStderr();
        a.run(m);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), a.line);
        reported += a.line[0] != '\0';
    }

    // The budget is shared by every board of the process.
    MapBoard second;
    testing::internal::CaptureStderr();
    for (; reported < 200; reported++) EXPECT_EQ(second.machine->Read16(0x500000), 0xFFFF);
    std::string const budget = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(budget.begin(), budget.end(), '\n'), 196);

    testing::internal::CaptureStderr();
    EXPECT_EQ(m.Read16(0x500000), 0xFFFF);
    m.Write16(0x500000, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
