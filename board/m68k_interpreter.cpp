#include "board/m68k_interpreter.h"

namespace korvex {

void M68K::Execute(uint16_t opcode) {
    instruction_address = pc - 2;
    switch (opcode >> 12) {
        case 0x0: interp::ExecuteImmediateAndBits(*this, opcode); break;
        case 0x1:
        case 0x2:
        case 0x3: interp::ExecuteMove(*this, opcode); break;
        case 0x4: interp::ExecuteMiscellaneous(*this, opcode); break;
        case 0x5: interp::ExecuteQuickAndConditions(*this, opcode); break;
        case 0x6: interp::ExecuteBranch(*this, opcode); break;
        case 0x7: interp::ExecuteMoveQuick(*this, opcode); break;
        case 0x8: interp::ExecuteOrDivide(*this, opcode); break;
        case 0x9:
        case 0xD: interp::ExecuteAddSubtract(*this, opcode); break;
        case 0xB: interp::ExecuteCompareEor(*this, opcode); break;
        case 0xC: interp::ExecuteAndMultiply(*this, opcode); break;
        case 0xE: interp::ExecuteShift(*this, opcode); break;
        default: interp::NotRun(*this, opcode); break;  // lines 1010 and 1111
    }
}

uint32_t M68K::Step() {
    if (CheckInterrupt()) return timing::kInterrupt;
    if (stopped) return timing::kStopped;
    instruction_cycles = 0;
    Execute(NextWord());
    return instruction_cycles;
}

uint32_t M68K::RunInstructionAt(uint32_t address) {
    pc = address;
    instruction_cycles = 0;
    Execute(NextWord());
    cycles += instruction_cycles;
    return instruction_cycles;
}

}  // namespace korvex
