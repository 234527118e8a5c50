// Z80::Interpret, the run loop's interpreter mode, against the same instructions run one at a
// time on random byte streams: registers, R, cycles, counts, ports and all of memory agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

#include "sound/z80.h"
#include "z80_test_bus.h"

using korvex::Z80;
using z80test::FlatBus;

namespace {

// Every register the instructions and the loop change, as one comparable text.
std::string Registers(const Z80& z) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "bc %02X%02X de %02X%02X hl %02X%02X af %02X%02X bc' %02X%02X de' %02X%02X hl' %02X%02X "
                  "af' %02X%02X ix %04X iy %04X sp %04X pc %04X i %02X r %02X iff %d%d im %d halted %d ei_delay %d "
                  "jumped %d irq %d cycles %llu count %llu",
                  z.b, z.c, z.d, z.e, z.h, z.l, z.a, z.f, z.b2, z.c2, z.d2, z.e2, z.h2, z.l2, z.a2, z.f2, z.ix, z.iy,
                  z.sp, z.pc, z.i, z.r, z.iff1, z.iff2, z.im, z.halted, z.ei_delay, z.jumped, z.irq,
                  static_cast<unsigned long long>(z.cycles), static_cast<unsigned long long>(z.instruction_count));
    return text;
}

// One instruction as a plain pass of the run loop runs it.
void StepOne(Z80& z) {
    z.r = uint8_t(z.r + 1);
    z.instruction_count += 1;
    z.instruction_cycles = 0;
    z.jumped = 0;
    z.Execute(z.Fetch8(), 0);
    z.cycles += z.instruction_cycles;
}

// What Interpret promises: whole instructions until the target, stopping early after one that
// halts, after EI, and (with entries recorded or an interrupt pending) after one that jumped.
void StepToTarget(Z80& z, uint64_t target) {
    z.jumped = 0;
    while (z.cycles < target) {
        StepOne(z);
        if (z.halted || z.ei_delay) return;
        if (z.jumped) {
            if (z.record_entries || z.irq) return;
            z.jumped = 0;
        }
    }
}

struct Side {
    FlatBus bus;
    Z80 z80;
};

void Randomize(std::mt19937_64& random, Side& side) {
    for (uint8_t& byte : side.bus.memory) byte = uint8_t(random());
    Z80& z = side.z80;
    z.bus = &side.bus;
    for (uint8_t* reg : {&z.b, &z.c, &z.d, &z.e, &z.h, &z.l, &z.a, &z.f, &z.b2, &z.c2, &z.d2, &z.e2, &z.h2, &z.l2,
                         &z.a2, &z.f2, &z.i, &z.r})
        *reg = uint8_t(random());
    z.ix = uint16_t(random()), z.iy = uint16_t(random()), z.sp = uint16_t(random()), z.pc = uint16_t(random());
    z.iff1 = z.iff2 = uint8_t(random() & 1);
    z.im = uint8_t(random() % 3);
    z.cycles = random() % 100000;
}

}  // namespace

TEST(Z80Interpret, AgreesWithSingleStepsOnRandomStreams) {
    const struct {
        const char* name;
        uint64_t span_limit;  // the target lies 0 to this many cycles past the counter
        bool irq, record;
        bool paged;  // opcodes from the read pages, or every read through the bus
    } cases[] = {
        {"plain", 4000, false, false, true},
        {"interrupt pending", 4000, true, false, true},
        {"entries recorded", 4000, false, true, true},
        {"no read pages", 4000, false, false, false},
        {"short targets", 24, false, false, true},
        {"target reached", 0, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937_64 random(0x2e80 + uint64_t(&c - cases));
        uint64_t instructions = 0;
        for (int run = 0; run < 400; ++run) {
            Side loop, steps;
            Randomize(random, loop);
            const uint64_t span = c.span_limit ? random() % (c.span_limit + 1) : 0;
            const uint64_t seed = random();
            for (Side* side : {&loop, &steps}) {
                if (side == &steps) {
                    steps.bus.memory = loop.bus.memory;
                    steps.z80 = loop.z80;
                    steps.z80.bus = &steps.bus;
                }
                side->bus.in = [seed](uint16_t port) { return uint8_t(seed >> (port % 57) ^ port); };
                side->z80.irq = c.irq;
                side->z80.record_entries = c.record;
                if (!c.paged) std::fill(std::begin(side->bus.read_pages), std::end(side->bus.read_pages), nullptr);
            }
            const uint64_t target = loop.z80.cycles + span;
            const uint64_t count_before = loop.z80.instruction_count;
            loop.z80.Interpret(target);
            StepToTarget(steps.z80, target);
            ASSERT_EQ(Registers(loop.z80), Registers(steps.z80)) << "run " << run;
            ASSERT_TRUE(loop.bus.memory == steps.bus.memory) << "run " << run;
            ASSERT_TRUE(loop.bus.outs == steps.bus.outs) << "run " << run;
            instructions += loop.z80.instruction_count - count_before;
        }
        if (c.span_limit == 0) EXPECT_EQ(instructions, 0u);
        else EXPECT_GT(instructions, 400u);
    }
}
