// Translated routines of flow.asm entered one at a time: the fatal stop at an address that is
// no block of the routine, and native calls nested past the depth limit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "flow_symbols.h"
#include "sound/z80.h"
#include "translated/block_lookup.h"
#include "translated/run_m68k.h"
#include "translated/run_z80.h"

using namespace korvex;
using namespace flow_symbols;

namespace {

struct FlatRam : Z80Bus {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    uint8_t Read(uint16_t address) override { return memory[address]; }
    void Write(uint16_t address, uint8_t value) override { memory[address] = value; }
    bool IsBankPort(uint16_t) override { return false; }
    uint8_t Bank() override { return 0; }
    void SetBank(uint8_t) override {}
};

class SoundRoutine : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(VTRL_FLOW_BIN, std::ios::binary);
        std::vector<uint8_t> program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(program.empty());
        std::copy(program.begin(), program.end(), ram.memory.begin());
        z80.bus = &ram;
        z80.Reset();
        z80.cycle_target = ~uint64_t(0);
    }

    TranslatedSoundRoutine RoutineAt(uint16_t address) {
        TranslatedSoundRoutine routine = SoundBlockTable().routines[address];
        EXPECT_NE(routine, nullptr) << std::hex << address;
        return routine;
    }

    FlatRam ram;
    Z80 z80;
};

}  // namespace

TEST_F(SoundRoutine, EnteredWhereItHasNoBlockStops) {
    // A routine of one block, and one whose second block starts after a call.
    for (uint16_t entry : {rst30, recurse}) {
        TranslatedSoundRoutine routine = RoutineAt(entry);
        z80.pc = uint16_t(entry + 1);
        char expected[96];
        std::snprintf(expected, sizeof expected, "translated sound routine %04X entered at %04X, where it has no block",
                      entry, entry + 1);
        EXPECT_DEATH(routine(z80), expected);
    }
}

// Recursion 40 levels deep from one call of the routine: 32 native calls nest, the 33rd is
// refused with its return address pushed and its cycles charged, and the run loop takes over
// at the callee; every level then comes back through the Z80 stack.
TEST_F(SoundRoutine, NativeCallsStopAtTheDepthLimit) {
    constexpr uint16_t kSentinel = 0x4000;  // where the outermost RET goes: a HALT outside the blocks
    ram.memory[kSentinel] = 0x76;
    z80.Push(kSentinel);
    const uint16_t stack = z80.sp;
    z80.a = 40;
    z80.b = 0;
    z80.pc = recurse;
    z80.cycles = 1000;
    RoutineAt(recurse)(z80);

    EXPECT_EQ(z80.pc, recurse);
    EXPECT_EQ(z80.call_depth, 0u);
    EXPECT_EQ(z80.a, 40 - 33);
    EXPECT_EQ(z80.sp, uint16_t(stack - 2 * 33));
    EXPECT_EQ(z80.cycles, 1000u + 33 * (4 + 17));  // DEC A and CALL NZ, 33 times
    EXPECT_EQ(z80.r, 2 * 33);

    uint64_t target = z80.cycles;
    while (!z80.halted && target < 100000) RunZ80(z80, target += 100, kRunNative);
    EXPECT_EQ(z80.pc, kSentinel + 1);
    EXPECT_EQ(z80.b, 40);
    EXPECT_EQ(z80.a, 0);
    EXPECT_EQ(z80.sp, uint16_t(stack + 2));
    EXPECT_EQ(z80.instruction_count, 1u);  // every level ran translated; only the HALT did not
}
