#include "tools/ornast/m68k_emit.h"

namespace ornast {

namespace {

// In the order of Group. The families without a generator run in the interpreter.
constexpr GroupEmitter kEmitters[] = {
    emit_move,                   // Move
    emit_arithmetic,             // Arithmetic
    emit_logic,                  // Logic
    emit_shift,                  // Shift
    emit_bit,                    // Bit
    emit_multiply,               // Multiply
    nullptr,                     // Divide: always the interpreter
    emit_decimal,                // Decimal
    emit_status,                 // Status
    emit_system,                 // System
    emit_condition,              // Condition
    emit_branch,                 // Branch
    emit_loop,                   // Loop
    emit_jump,                   // Jump
    emit_call,                   // Call
    emit_return,                 // Return
    emit_return_from_exception,  // ReturnFromException
    emit_trap,                   // Trap
    nullptr,                     // NotRun: always the interpreter
};
static_assert(sizeof kEmitters / sizeof kEmitters[0] == size_t(Group::Count), "one generator per group");

}  // namespace

GroupEmitter m68k_group_emitter(Group group) { return kEmitters[size_t(group)]; }

}  // namespace ornast
