/*
 * Enters 68000 exceptions. Exception saves the status register, moves to the supervisor stack,
 * pushes the return address and status, and loads pc from the vector table. Illegal opcodes and
 * interrupts both go through it.
 */
#include <cstdio>

#include "board/m68k.h"

namespace korvex {

namespace {

constexpr uint32_t kIllegalLineBudget = 8;
constexpr uint32_t kIllegalInstructionCycles = 34;

// Shared by every context of the process.
uint32_t illegal_lines = 0;

}  // namespace

void M68K::Exception(int vector, uint32_t return_address, int new_mask) {
    uint16_t status = StatusRegister();
    // Entering supervisor state swaps a7 with other_sp, so the frame lands on the supervisor
    // stack.
    if (!s) {
        s = 1;
        uint32_t sp = a[7];
        a[7] = other_sp;
        other_sp = sp;
    }
    t = 0;
    if (new_mask >= 0) mask = uint8_t(new_mask & 7);
    Push32(return_address);
    // status was packed before S, T and the mask changed, so the frame holds the state being left.
    Push16(status);
    uint32_t address = uint32_t(vector) * 4;
    uint32_t high = BusRead16(address & 0xFFFFFE);
    // The vector's long sits at vector * 4. jumped records that pc was redirected.
    pc = high << 16 | BusRead16((address + 2) & 0xFFFFFE);
    jumped = 1;
}

void M68K::IllegalInstruction(uint16_t opcode, uint32_t address) {
    if (illegal_lines < kIllegalLineBudget) {
        ++illegal_lines;
        std::fprintf(stderr, "68000: instruction %04X at %06X is not one this interpreter runs\n", opcode,
                     address & 0xFFFFFF);
    }
    int vector = 4;
    if ((opcode >> 12) == 0xA) vector = 10;
    if ((opcode >> 12) == 0xF) vector = 11;
    Exception(vector, address, -1);
    instruction_cycles += kIllegalInstructionCycles;
}

bool M68K::TakeInterrupt() {
    uint8_t level = pending_level;
    stopped = 0;
    // The new mask is the level taken, so a level-4 interrupt uses vector 28 and sets mask 4; the
    // return address is the current pc.
    Exception(24 + level, pc, level);
    bus->AcknowledgeInterrupt(level);
    return true;
}

}  // namespace korvex
