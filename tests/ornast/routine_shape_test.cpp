// Translated routines of tests/ornast/shapes.s, entered one at a time: where each leaves, what it
// charges, and what it does to the stack, the status register and the call depth.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "board/machine.h"
#include "shapes_symbols.h"
#include "translated/block_lookup.h"

using namespace korvex;
using namespace shapes_symbols;

namespace {

constexpr uint32_t kStack = 0xFF8000;
constexpr uint32_t kOtherStack = 0xFF9000;
constexpr uint64_t kStartCycles = 1000;
constexpr uint32_t kPopped = 0x1234;  // the long a routine finds on the stack

class RoutineShape : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(VTRL_SHAPES_BIN, std::ios::binary);
        rom.program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(rom.program.empty());
        rom.program_image = rom.program;
        machine = std::make_unique<Machine>(rom);
        cpu().a[7] = kStack;
        cpu().other_sp = kOtherStack;
        cpu().cycles = kStartCycles;
        cpu().cycle_limit = ~uint64_t(0);
        Put32(kStack, kPopped);
    }

    M68K& cpu() { return machine->m68k; }
    uint8_t* Ram(uint32_t address) { return machine->work_ram.data() + (address & 0xFFFF); }
    void Put16(uint32_t address, uint16_t value) {
        Ram(address)[0] = uint8_t(value >> 8);
        Ram(address)[1] = uint8_t(value);
    }
    void Put32(uint32_t address, uint32_t value) {
        Put16(address, uint16_t(value >> 16));
        Put16(address + 2, uint16_t(value));
    }
    uint32_t Get32(uint32_t address) { return uint32_t(Ram(address)[0]) << 24 | Ram(address)[1] << 16 | Ram(address)[2] << 8 | Ram(address)[3]; }

    // Calls the routine that holds the block at the address, as the run loop would.
    void Enter(uint32_t address) {
        TranslatedRoutine routine = BlockTable().Routine(address);
        ASSERT_NE(routine, nullptr) << std::hex << address;
        cpu().pc = address;
        routine(cpu());
    }
    uint64_t Charged() { return cpu().cycles - kStartCycles; }

    RomSet rom;
    std::unique_ptr<Machine> machine;
};

}  // namespace

// Branches, loops, returns and jumps: where control leaves for and the charge, 16 of which
// are the closing RTS where the routine runs on to one.
TEST_F(RoutineShape, TransfersLeaveWithTheirTargetAndCharge) {
    const struct {
        const char* what;
        uint32_t entry;
        std::function<void(M68K&)> set;
        uint32_t pc;
        uint64_t charge;
        std::function<bool(M68K&)> holds;
    } cases[] = {
        {"BEQ.S taken", beq_short, [](M68K& c) { c.z = 1; }, far_away, 10, nullptr},
        {"BEQ.S not taken", beq_short, [](M68K& c) { c.z = 0; }, kPopped, 8 + 16, nullptr},
        {"BNE.W not taken", bne_word, [](M68K& c) { c.z = 1; }, kPopped, 12 + 16, nullptr},
        {"DBF at low word 0 falls through", dbf_d0, [](M68K& c) { c.d[0] = 0xABCD0000; }, kPopped, 14 + 16,
         [](M68K& c) { return c.d[0] == 0xABCDFFFF; }},
        {"DBF at low word 5 branches", dbf_d0, [](M68K& c) { c.d[0] = 0x00010005; }, far_away, 10,
         [](M68K& c) { return c.d[0] == 0x00010004; }},
        {"DBEQ with Z set goes on", dbeq_d1, [](M68K& c) { c.z = 1, c.d[1] = 7; }, kPopped, 12 + 16,
         [](M68K& c) { return c.d[1] == 7; }},
        {"RTS", rts_only, nullptr, kPopped, 16, [](M68K& c) { return c.a[7] == kStack + 4; }},
        {"JMP (A0) keeps all 32 bits", jmp_a0, [](M68K& c) { c.a[0] = 0xAB001234; }, 0xAB001234, 8, nullptr},
        {"JMP d8(PC,D1.W)", jmp_table, [](M68K& c) { c.d[1] = 0x1234FFFE; }, jmp_base - 2, 14, nullptr},
        {"JSR d8(PC,D1.L) pushes its return point", jsr_table, [](M68K& c) { c.d[1] = 6; }, jsr_base + 6, 22,
         [](M68K& c) { return c.a[7] == kStack - 4; }},
        {"JSR abs.W whose return point another routine holds", jsr_tail, nullptr, far_away, 18,
         [](M68K& c) { return c.a[7] == kStack - 4; }},
        {"DIVU by zero leaves for the handler", divider, [](M68K& c) { c.d[7] = 0; }, start, 42,
         [](M68K& c) { return c.d[7] == 0; }},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.set) c.set(cpu());
        Enter(c.entry);
        EXPECT_EQ(cpu().pc, c.pc) << c.what;
        EXPECT_EQ(Charged(), c.charge) << c.what;
        if (c.holds) {
            EXPECT_TRUE(c.holds(cpu())) << c.what;
        }
    }
    SetUp();
    Put32(kStack, 0xAB001234);
    Enter(rts_only);
    EXPECT_EQ(cpu().pc, 0xAB001234u) << "a popped pc keeps its bits above 23";
}

TEST_F(RoutineShape, CallsNestNativelyUpToTheDepthLimit) {
    cpu().call_depth = 63;  // the callee runs at 64, and returns natively to the caller
    Enter(caller);
    EXPECT_EQ(cpu().pc, kPopped);
    EXPECT_EQ(Charged(), 18u + 16 + 16);
    EXPECT_EQ(cpu().call_depth, 63u);
    EXPECT_EQ(cpu().a[7], kStack + 4);

    SetUp();
    cpu().call_depth = 64;  // the call becomes an exit with the return point pushed
    Enter(caller);
    EXPECT_EQ(cpu().pc, callee);
    EXPECT_EQ(Charged(), 18u);
    EXPECT_EQ(cpu().a[7], kStack - 4);
    EXPECT_EQ(Get32(kStack - 4), caller_return);
    EXPECT_NE(BlockTable().Routine(caller_return), nullptr) << "the return point starts a block";
}

TEST_F(RoutineShape, ACalleeThatYieldsOrReturnsElsewhereUnwindsItsCallers) {
    cpu().cycle_limit = kStartCycles + 18;  // the callee's budget test yields at once
    Enter(caller);
    EXPECT_EQ(cpu().pc, callee);
    EXPECT_EQ(Get32(cpu().a[7]), caller_return);
    EXPECT_EQ(cpu().call_depth, 0u);

    // dropper drops caller2's return point and returns to grand's; caller2 leaves at once and
    // grand goes on natively.
    SetUp();
    Enter(grand);
    EXPECT_EQ(cpu().pc, kPopped);
    EXPECT_EQ(cpu().d[5], 1u);
    EXPECT_EQ(cpu().d[6], 0u);
    EXPECT_EQ(Charged(), 18u + 18 + 8 + 16 + 8 + 16);
    EXPECT_EQ(cpu().a[7], kStack + 4);
}

TEST_F(RoutineShape, ReturnFromExceptionRestoresTheStatusAndExchangesStacks) {
    Put16(kStack, 0x0000);
    Put32(kStack + 2, 0x1234);
    cpu().s = 1;
    cpu().mask = 7;
    cpu().c = cpu().v = cpu().z = cpu().n = cpu().x = 1;
    Enter(rte_only);
    EXPECT_EQ(cpu().pc, 0x1234u);
    EXPECT_EQ(Charged(), 20u);
    EXPECT_EQ(cpu().s, 0);
    EXPECT_EQ(cpu().a[7], kOtherStack);
    EXPECT_EQ(cpu().other_sp, kStack + 6);
    EXPECT_EQ(cpu().StatusRegister(), 0x0000);
}

TEST_F(RoutineShape, TrapAndMoveToStatusRegisterEndTheRoutine) {
    Enter(trap_one);
    EXPECT_EQ(cpu().pc, trap_one_handler);
    EXPECT_EQ(Charged(), 38u);
    EXPECT_EQ(cpu().a[7], kStack - 6);
    EXPECT_EQ(Get32(kStack - 4), trap_return);
    EXPECT_NE(BlockTable().Routine(trap_return), nullptr) << "the return point starts a block";

    SetUp();
    cpu().s = 0;
    cpu().mask = 0;
    Enter(move_sr);
    EXPECT_EQ(cpu().pc, move_sr_next) << "it stops although it holds the next instruction";
    EXPECT_EQ(BlockTable().Routine(move_sr_next), BlockTable().Routine(move_sr));
    EXPECT_EQ(Charged(), 16u);
    EXPECT_EQ(cpu().mask, 7);
    EXPECT_EQ(cpu().s, 1);
    EXPECT_EQ(cpu().a[7], kOtherStack);
}

// The budget test stands at every block start, however the block is reached, and nowhere else.
TEST_F(RoutineShape, BudgetTestsAtBlockStartsOnly) {
    cpu().cycle_limit = kStartCycles;  // at the limit: yields at the entry, changing nothing
    Enter(counted_loop);
    EXPECT_EQ(cpu().pc, counted_loop);
    EXPECT_EQ(Charged(), 0u);

    SetUp();
    cpu().cycle_limit = kStartCycles + 1;  // the first block charges 4 and falls into the loop head
    cpu().d[0] = 0;
    Enter(counted_loop);
    EXPECT_EQ(cpu().pc, loop_head);
    EXPECT_EQ(cpu().d[0], 1u);
    EXPECT_EQ(cpu().d[4], 0u);

    SetUp();
    cpu().d[3] = 99;
    cpu().cycle_limit = kStartCycles + 4 + 3 * (8 + 10);  // three passes, then a yield at the head
    Enter(counted_loop);
    EXPECT_EQ(cpu().pc, loop_head);
    EXPECT_EQ(cpu().d[4], 3u);
    EXPECT_EQ(cpu().d[3], 96u);
    cpu().cycle_limit += 8 + 10;
    Enter(loop_head);  // resumed at a block that is not the entry: one more pass
    EXPECT_EQ(cpu().pc, loop_head);
    EXPECT_EQ(cpu().d[4], 4u);
    cpu().cycle_limit = ~uint64_t(0);  // with no limit it runs to its exit
    Enter(loop_head);
    EXPECT_EQ(cpu().pc, kPopped);
    EXPECT_EQ(cpu().d[4], 100u);

    SetUp();
    cpu().cycle_limit = kStartCycles + 1;  // two handed-off instructions in one block: no test between
    cpu().d[0] = 6;
    cpu().d[1] = 8;
    Enter(two_divides);
    EXPECT_EQ(cpu().d[0], 2u);
    EXPECT_EQ(cpu().d[1], 2u);
    EXPECT_EQ(cpu().pc, kPopped);
}

TEST(RoutineShapeDeathTest, EnteredWhereItHasNoBlockItStops) {
    // beq_short is one block of BEQ.S and RTS: two bytes in is no block start.
    ASSERT_EQ(BlockTable().Routine(beq_short + 2), nullptr);
    TranslatedRoutine routine = BlockTable().Routine(beq_short);
    M68K cpu;
    cpu.pc = beq_short + 2;
    char expected[96];
    std::snprintf(expected, sizeof expected, "translated routine %06X entered at %06X, where it has no block\n",
                  beq_short, beq_short + 2);
    EXPECT_DEATH(routine(cpu), expected);
}
