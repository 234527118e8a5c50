// Cycle counts, refresh counts and interrupt timing of short programs, pass by pass of the
// run loop's interpreter mode.
#include <gtest/gtest.h>

#include <functional>

#include "sound/z80.h"
#include "sound/z80_flags.h"
#include "z80_test_bus.h"

using korvex::Z80;
using z80test::FlatBus;

namespace {

// Every program is loaded here and PC starts here, so each expected PC is an offset from it: JR NZ
// with displacement 5, when taken, lands at 0x0102 + 5 = 0x0107.
constexpr uint16_t kOrigin = 0x0100;

// A case is checked by calling Step exactly passes.size() times and comparing each return value. A
// pass that returns 0 is a halted CPU idling.
struct TimingCase {
    const char* name;
    std::vector<uint8_t> program;                 // at 0x0100, SP 0x8000
    std::function<void(Z80&, FlatBus&)> setup;    // before the first pass
    std::vector<uint32_t> passes;                 // cycles of each run-loop pass
    std::function<void(Z80&, FlatBus&)> check;    // after the last pass
};

void None(Z80&, FlatBus&) {}
// Z is set and every other flag cleared, so NZ conditions fail and Z conditions hold.
void FlagZ(Z80& z, FlatBus&) { z.f = korvex::kFlagZ; }
void FlagsClear(Z80& z, FlatBus&) { z.f = 0; }
void IndexAt4000(Z80& z, FlatBus&) { z.ix = 0x4000; }
// Leaves the CPU as it is just after EI, with an IM 1 request waiting. Step looks at ei_delay
// first, so the next pass runs one instruction before the request can be taken.
void PendingAfterEi(Z80& z, FlatBus&) { z.iff1 = z.iff2 = 1, z.ei_delay = 1, z.irq = 1, z.im = 1; }
// Builds a check that compares only PC, with the expected value captured by copy.
std::function<void(Z80&, FlatBus&)> PcIs(uint16_t pc) {
    return [pc](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, pc); };
}

// In the DJNZ loop case, B = 3 and offset 0xFE branch back to the DJNZ itself: two taken passes of
// 13 cycles, then 8 when B reaches 0.
const TimingCase kCases[] = {
    // Conditional forms: not taken, then taken.
    {"JR NZ not taken", {0x20, 0x05}, FlagZ, {7}, PcIs(0x0102)},
    {"JR NZ taken", {0x20, 0x05}, FlagsClear, {12}, PcIs(0x0107)},
    {"DJNZ falls through at 0", {0x10, 0xFE}, [](Z80& z, FlatBus&) { z.b = 1; }, {8}, PcIs(0x0102)},
    {"DJNZ loops", {0x10, 0xFE}, [](Z80& z, FlatBus&) { z.b = 3; }, {13, 13, 8},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.b, 0); EXPECT_EQ(z.pc, 0x0102); }},
    {"CALL NZ not taken", {0xC4, 0x00, 0x20}, FlagZ, {10}, PcIs(0x0103)},
    {"CALL NZ taken", {0xC4, 0x00, 0x20}, FlagsClear, {17},
     [](Z80& z, FlatBus& bus) {
         // The taken CALL pushes 0x0103, the address after its three bytes, just below SP 0x8000.
         EXPECT_EQ(z.pc, 0x2000); EXPECT_EQ(z.sp, 0x7FFE); EXPECT_EQ(z.Read16(0x7FFE), 0x0103);
         // In these cases jumped ends at 1 only after RET, RETI and JP (IX); a taken CALL and RST
         // leave it 0.
         EXPECT_EQ(z.jumped, 0);
     }},
    {"RET Z not taken", {0xC8}, FlagsClear, {5},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x0101); EXPECT_EQ(z.jumped, 0); }},
    {"RET Z taken", {0xC8}, [](Z80& z, FlatBus&) { z.f = korvex::kFlagZ, z.sp = 0x7FFE, z.Write16(0x7FFE, 0x1234); },
     {11}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x1234); EXPECT_EQ(z.sp, 0x8000); EXPECT_EQ(z.jumped, 1); }},
    {"JP C costs 10 either way", {0xDA, 0x00, 0x20, 0xDA, 0x00, 0x30}, [](Z80& z, FlatBus&) { z.f = 0; }, {10, 10},
     PcIs(0x0106)},
    // Index-register forms.
    {"LD B,(IX+d)", {0xDD, 0x46, 0xFF}, [](Z80& z, FlatBus& bus) { z.ix = 0x4001, bus.memory[0x4000] = 0x5A; }, {19},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.b, 0x5A); EXPECT_EQ(z.pc, 0x0103); }},
    {"ADD A,(IX+d)", {0xDD, 0x86, 0x05}, IndexAt4000, {19}, PcIs(0x0103)},
    {"INC (IX+d)", {0xDD, 0x34, 0x05}, IndexAt4000, {23},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4005], 1); }},
    {"LD (IX+d),n fetches d before n", {0xDD, 0x36, 0x05, 0x77}, IndexAt4000, {19},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4005], 0x77); EXPECT_EQ(z.pc, 0x0104); }},
    {"PUSH IX then POP IY", {0xDD, 0xE5, 0xFD, 0xE1}, [](Z80& z, FlatBus&) { z.ix = 0xBEEF; }, {15, 14},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.iy, 0xBEEF); EXPECT_EQ(z.sp, 0x8000); }},
    {"JP (IX) is a computed jump", {0xDD, 0xE9}, IndexAt4000, {8},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x4000); EXPECT_EQ(z.jumped, 1); }},
    {"LD SP,IX", {0xDD, 0xF9}, IndexAt4000, {10}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.sp, 0x4000); }},
    {"DD before NOP costs 8 and counts 2", {0xDD, 0x00}, None, {8}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.r, 2); }},
    {"DD DD NOP counts 3", {0xDD, 0xDD, 0x00}, None, {12}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.r, 3); }},
    {"the last prefix decides", {0xDD, 0xFD, 0x21, 0x34, 0x12}, None, {18},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.iy, 0x1234); EXPECT_EQ(z.ix, 0); EXPECT_EQ(z.r, 3); }},
    {"LD H,(IX+d) loads H itself", {0xDD, 0x66, 0x01},
     [](Z80& z, FlatBus& bus) { z.ix = 0x4000, bus.memory[0x4001] = 0x99; }, {19},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.h, 0x99); EXPECT_EQ(z.ix, 0x4000); }},
    {"LD (IX+d),L stores L itself", {0xDD, 0x75, 0x02}, [](Z80& z, FlatBus&) { z.ix = 0x4000, z.l = 0x3C; }, {19},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4002], 0x3C); }},
    {"LD IXh,IXl", {0xDD, 0x65}, [](Z80& z, FlatBus&) { z.ix = 0x1234; }, {8},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.ix, 0x3434); EXPECT_EQ(z.h, 0xFF); }},
    // CB group.
    {"RLC B", {0xCB, 0x00}, None, {8}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.r, 2); }},
    {"BIT 0,(HL)", {0xCB, 0x46}, None, {12}, PcIs(0x0102)},
    {"SET 0,(HL)", {0xCB, 0xC6}, [](Z80& z, FlatBus&) { z.SetPair(2, 0, 0x4000); }, {15},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4000], 0x01); }},
    {"BIT 0,(IX+d) counts 3", {0xDD, 0xCB, 0x05, 0x46}, IndexAt4000, {20},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.r, 3); EXPECT_EQ(z.pc, 0x0104); }},
    {"RES 0,(IX+d)", {0xDD, 0xCB, 0x05, 0x86}, [](Z80& z, FlatBus& bus) { z.ix = 0x4000, bus.memory[0x4005] = 0xFF; },
     {23}, [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4005], 0xFE); }},
    {"SET 0,(IX+d) writes memory only", {0xDD, 0xCB, 0x05, 0xC6}, IndexAt4000, {23},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4005], 0x01); EXPECT_EQ(z.b, 0xFF); }},
    {"SET 0,(IX+d),B also copies into B", {0xDD, 0xCB, 0x05, 0xC0}, IndexAt4000, {23},
     [](Z80& z, FlatBus& bus) { EXPECT_EQ(bus.memory[0x4005], 0x01); EXPECT_EQ(z.b, 0x01); }},
    // ED group.
    {"LDIR repeats as separate instructions", {0xED, 0xB0},
     [](Z80& z, FlatBus& bus) {
         // Pair 0 (BC) is the count, pair 1 (DE) the destination and pair 2 (HL) the source.
         z.SetPair(0, 0, 3), z.SetPair(1, 0, 0x5000), z.SetPair(2, 0, 0x4000);
         bus.Load(0x4000, {1, 2, 3});
     },
     {21, 21, 16},
     [](Z80& z, FlatBus& bus) {
         // Each repeat is its own pass: 21 cycles while BC stays nonzero and PC steps back onto
         // the LDIR, 16 on the last. R counts two opcode fetches per pass, 3 × 2 = 6.
         EXPECT_EQ(z.pc, 0x0102); EXPECT_EQ(z.GetPair(0, 0), 0); EXPECT_EQ(z.r, 6);
         EXPECT_EQ(bus.memory[0x5002], 3);
     }},
    {"ED 00 changes only PC and R", {0xED, 0x00}, None, {8},
     [](Z80& z, FlatBus&) {
         // A freshly reset Z80 supplies the values to compare against, so the check holds whatever
         // Reset puts in the registers.
         Z80 fresh;
         fresh.Reset();
         EXPECT_EQ(z.pc, 0x0102); EXPECT_EQ(z.r, 2);
         EXPECT_EQ(z.GetPair(0, 0), fresh.GetPair(0, 0)); EXPECT_EQ(z.GetPair(2, 0), fresh.GetPair(2, 0));
         // SP is compared with 0x8000, not with fresh.sp, because the test loop sets it after
         // Reset.
         EXPECT_EQ(z.a, fresh.a); EXPECT_EQ(z.f, fresh.f); EXPECT_EQ(z.sp, 0x8000);
     }},
    {"LD A,R right after LD R,A carries into bit 7", {0xED, 0x4F, 0xED, 0x5F}, [](Z80& z, FlatBus&) { z.a = 0x7F; },
     {9, 9}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.a, 0x81); EXPECT_EQ(z.r, 0x81); }},
    {"IN A,(n) reads FF and keeps F", {0xDB, 0x10}, [](Z80& z, FlatBus&) { z.a = 0, z.f = 0x55; }, {11},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.a, 0xFF); EXPECT_EQ(z.f, 0x55); }},
    {"IN B,(C) sets flags from FF", {0xED, 0x40},
     [](Z80& z, FlatBus&) { z.f = korvex::kFlagZ | korvex::kFlagH | korvex::kFlagN | korvex::kFlagC; }, {12},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.b, 0xFF); EXPECT_EQ(z.f, 0xAD); }},
    {"RETI restores IFF1 from IFF2", {0xED, 0x4D}, [](Z80& z, FlatBus&) { z.iff2 = 1, z.Write16(0x8000, 0x0300); },
     {14}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x0300); EXPECT_EQ(z.iff1, 1); EXPECT_EQ(z.jumped, 1); }},
    {"RST is no computed jump", {0xEF}, None, {11},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x0028); EXPECT_EQ(z.jumped, 0); EXPECT_EQ(z.Read16(z.sp), 0x0101); }},
    // Interrupts.
    {"EI holds a pending request for one instruction", {0xFB, 0x00, 0x00},
     [](Z80& z, FlatBus&) { z.irq = 1, z.im = 1; }, {4, 4, 13},
     [](Z80& z, FlatBus&) {
         // Pass 1 runs EI and pass 2 the first NOP with the request held. Pass 3 takes the
         // interrupt instead of the second NOP, so 0x0102 is pushed. The 13-cycle IM 1 acknowledge
         // clears irq and both IFFs.
         EXPECT_EQ(z.pc, 0x0038); EXPECT_EQ(z.Read16(z.sp), 0x0102); EXPECT_EQ(z.irq, 0);
         // R ends at 3: EI, one NOP and the acknowledge.
         EXPECT_EQ(z.iff1, 0); EXPECT_EQ(z.iff2, 0); EXPECT_EQ(z.r, 3); EXPECT_EQ(z.jumped, 0);
     }},
    {"DI keeps a request pending until EI", {0xF3, 0x00, 0xFB, 0x00, 0x00}, PendingAfterEi, {4, 4, 4, 4, 13},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.Read16(z.sp), 0x0104); }},
    {"IM 2 takes its address from I*256+FF", {0x00},
     [](Z80& z, FlatBus& bus) {
         // I = 0x12 with a low byte of 0xFF gives the vector address 0x12FF.
         z.iff1 = z.iff2 = 1, z.irq = 1, z.im = 2, z.i = 0x12;
         // The vector word there is read little-endian, giving a handler at 0x5634. The single
         // pass is the acknowledge itself, so the untouched NOP's address, 0x0100, is what gets
         // pushed.
         bus.memory[0x12FF] = 0x34, bus.memory[0x1300] = 0x56;
     },
     {19}, [](Z80& z, FlatBus&) { EXPECT_EQ(z.pc, 0x5634); EXPECT_EQ(z.Read16(z.sp), 0x0100); EXPECT_EQ(z.r, 1); }},
    {"IM 0 goes to 0038", {0x00}, [](Z80& z, FlatBus&) { z.iff1 = z.iff2 = 1, z.irq = 1, z.im = 0; }, {13},
     PcIs(0x0038)},
    {"HALT idles and a masked request waits", {0x76, 0x00}, [](Z80& z, FlatBus&) { z.irq = 1; }, {4, 0, 0},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.halted, 1); EXPECT_EQ(z.pc, 0x0101); EXPECT_EQ(z.irq, 1); }},
    {"an interrupt ends HALT and returns after it", {0x76, 0x00}, PendingAfterEi, {4, 13},
     [](Z80& z, FlatBus&) { EXPECT_EQ(z.halted, 0); EXPECT_EQ(z.Read16(z.sp), 0x0101); EXPECT_EQ(z.pc, 0x0038); }},
};

// Each case gets a new FlatBus and Z80, so no memory, port log or register state carries over
// between cases.
TEST(Z80Timing, CyclesRefreshAndInterruptsPassByPass) {
    for (TimingCase const& timing : kCases) {
        // Names the case in every failure reported inside this loop iteration.
        SCOPED_TRACE(timing.name);
        FlatBus bus;
        bus.Load(kOrigin, timing.program);
        Z80 z;
        z.bus = &bus;
        // PC and SP are set after Reset so that every case starts at kOrigin with its stack at
        // 0x8000.
        z.Reset();
        z.pc = kOrigin;
        z.sp = 0x8000;
        // Setup runs last, so it can override PC, SP or memory, as the taken RET Z case does with
        // SP.
        timing.setup(z, bus);
        for (size_t pass = 0; pass < timing.passes.size(); ++pass)
            EXPECT_EQ(z80test::Step(z), timing.passes[pass]) << "pass " << pass;
        // The check sees the final state only; what happens in between is checked only through
        // each pass's cycle count.
        timing.check(z, bus);
    }
}

}  // namespace
