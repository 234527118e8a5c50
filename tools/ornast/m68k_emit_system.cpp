// The system group's instructions that translate as plain data movement: MOVEP and NOP.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;

namespace {

// MOVEP: a data register's bytes at every other address from d16(An), high byte first, each a
// byte access; a word read keeps the register's upper half.
bool emit_move_peripheral(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const bool to_memory = in.destination.mode == 5;
    const Operand& memory = to_memory ? in.destination : in.source;
    const int bytes = in.size == 2 ? 4 : 2;
    const std::string reg = data_register(to_memory ? in.source.reg : in.destination.reg);
    OperandCode operand(ctx, memory, 0, "m");
    operand.form_address();
    const std::string at = operand.address();
    if (to_memory) {
        for (int i = 0; i < bytes; ++i) {
            ctx.line("store8(c, " + at + " + " + std::to_string(2 * i) + "u, " + reg + " >> " +
                     std::to_string(8 * (bytes - 1 - i)) + ");");
        }
    } else {
        ctx.line("uint32_t v = load8(c, " + at + ");");
        for (int i = 1; i < bytes; ++i) ctx.line("v = v << 8 | load8(c, " + at + " + " + std::to_string(2 * i) + "u);");
        ctx.line(reg + " = " + (bytes == 2 ? "(" + reg + " & 0xFFFF0000u) | v;" : "v;"));
    }
    ctx.line(charge(timing::MovePeripheral(in.size)));
    return true;
}

}  // namespace

bool emit_system(InstructionContext& ctx) {
    switch (ctx.in().op) {
        case Op::Movep: return emit_move_peripheral(ctx) && scope_locals(ctx);
        case Op::Nop: ctx.line(charge(timing::kSimple)); return true;
        default: return false;
    }
}

}  // namespace ornast
