// The system group: MOVEP, TAS, NOP, RESET (which only takes its time) and RTR. CHK, TRAPV and
// STOP have no translation: they go to the interpreter.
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

// TAS: N and Z from the byte, V and C cleared, then the byte with bit 7 set written back. The
// immediate form (0x4AFC, the illegal opcode) is not a 68000 form: the interpreter runs it.
bool emit_test_and_set(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode operand(ctx, in.destination, 0, "d");
    operand.form_address();
    const std::string value = operand.read();
    if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags8(c, " + value + ");");
    operand.write(value + " | 0x80u");
    ctx.line(charge(timing::TestAndSet(operand.form())));
    return true;
}

// RTR: the condition codes from the word at a7, pc from the long above it; a7 moves by 6.
bool emit_return_restoring(InstructionContext& ctx) {
    ctx.line("uint32_t status = load16(c, c.a[7]);");
    ctx.line("uint32_t target = read32(c, c.a[7] + 2u);");
    ctx.line("c.a[7] += 6;");
    ctx.line("c.SetConditionCodes(uint16_t(status));");
    ctx.line("c.pc = target;");
    ctx.line(charge(timing::kReturnRestoring));
    ctx.line("return;");
    ctx.falls_through = false;
    return true;
}

}  // namespace

bool emit_system(InstructionContext& ctx) {
    bool written;
    switch (ctx.in().op) {
        case Op::Movep: written = emit_move_peripheral(ctx); break;
        case Op::Tas: written = emit_test_and_set(ctx); break;
        case Op::Rtr: written = emit_return_restoring(ctx); break;
        case Op::Nop: ctx.line(charge(timing::kSimple)); return true;
        case Op::Reset: ctx.line(charge(timing::kReset)); return true;
        default: return false;
    }
    return written && scope_locals(ctx);
}

}  // namespace ornast
