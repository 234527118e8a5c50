#include "board/m68k_interpreter.h"

namespace korvex {

namespace {

using interp::Handler;

// The group that runs each line's opcodes where no specialised handler takes them.
constexpr Handler kLineHandlers[16] = {
    interp::ExecuteImmediateAndBits, interp::ExecuteMove,        interp::ExecuteMove,
    interp::ExecuteMove,             interp::ExecuteMiscellaneous, interp::ExecuteQuickAndConditions,
    interp::ExecuteBranch,           interp::ExecuteMoveQuick,   interp::ExecuteOrDivide,
    interp::ExecuteAddSubtract,      interp::NotRun,             interp::ExecuteCompareEor,
    interp::ExecuteAndMultiply,      interp::ExecuteAddSubtract, interp::ExecuteShift,
    interp::NotRun,  // lines 1010 and 1111
};

// The handler of every opcode, decided once instead of at every instruction.
struct HandlerTable {
    Handler handlers[interp::kOpcodes];

    HandlerTable() {
        for (int op = 0; op < interp::kOpcodes; ++op) handlers[op] = kLineHandlers[op >> 12];
        interp::AddMoveHandlers(handlers);
        interp::AddAluHandlers(handlers);
        interp::AddQuickHandlers(handlers);
        interp::AddShiftHandlers(handlers);
        interp::AddMultiplyHandlers(handlers);
        interp::AddMiscellaneousHandlers(handlers);
    }
};

// Built before main runs; nothing executes 68000 code during static initialisation.
const HandlerTable kHandlerTable;

}  // namespace

void M68K::Execute(uint16_t opcode) {
    instruction_address = pc - 2;
    kHandlerTable.handlers[opcode](*this, opcode);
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
    handed_off_count += 1;
    Execute(NextWord());
    cycles += instruction_cycles;
    return instruction_cycles;
}

}  // namespace korvex
