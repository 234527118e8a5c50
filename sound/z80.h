#pragma once
#include <cstdint>
#include <vector>

#include "board/z80_bus.h"

class StateStream;

namespace korvex {

// The Z80 sound CPU as one plain record shared by the interpreter and translated sound code.
struct Z80 {
    // Register index order of the opcodes: B C D E H L (spare) A, then F.
    uint8_t b = 0, c = 0, d = 0, e = 0, h = 0, l = 0, spare = 0, a = 0, f = 0;
    uint8_t b2 = 0, c2 = 0, d2 = 0, e2 = 0, h2 = 0, l2 = 0, spare2 = 0, a2 = 0, f2 = 0;
    uint16_t ix = 0, iy = 0, sp = 0, pc = 0;
    uint8_t i = 0, r = 0;
    uint8_t iff1 = 0, iff2 = 0, halted = 0, im = 0;
    uint64_t cycles = 0;
    uint64_t cycle_target = 0;
    uint32_t call_depth = 0;
    Z80Bus* bus = nullptr;
    uint8_t record_entries = 0;
    std::vector<uint16_t> recorded;
    uint64_t instruction_count = 0;
    uint8_t irq = 0;
    uint8_t ei_delay = 0;
    uint32_t instruction_cycles = 0;
    uint8_t jumped = 0;

    void Reset();
    uint8_t Fetch8();
    void Execute(uint8_t opcode, int prefix);
    uint32_t AcceptInterrupt();
    void Serialize(StateStream& stream);
};

}  // namespace korvex
