// Logic: AND, OR, EOR with a data register, their immediate forms and NOT. N and Z come from
// the result, V and C are cleared, X is left alone.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;

namespace {

const char* operator_of(Op op) {
    switch (op) {
        case Op::And:
        case Op::Andi: return " & ";
        case Op::Or:
        case Op::Ori: return " | ";
        default: return " ^ ";
    }
}

// AND and OR either way round between a data register and an operand; EOR from a data
// register, to memory or to another data register.
bool emit_with_register(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const std::string flags = "logic_flags" + size_suffix(size) + "(c, r);";
    if (in.op != Op::Eor && in.destination.is_data_register()) {
        if (!takes(in.source, kDataForms)) return false;
        OperandCode source(ctx, in.source, size, "s");
        source.form_address();
        std::string value = source.read();
        ctx.line("uint32_t r = " + data_register(in.destination.reg) + operator_of(in.op) + value + ";");
        ctx.line(flags);
        OperandCode(ctx, in.destination, size, "d").write("r");
        ctx.line(charge(timing::AluToRegister(size, source.form())));
        return true;
    }
    if (!takes(in.destination, in.op == Op::Eor ? kDataAlterable : kMemoryAlterable)) return false;
    OperandCode destination(ctx, in.destination, size, "d");
    destination.form_address();
    std::string value = destination.read();
    ctx.line("uint32_t r = " + value + operator_of(in.op) + data_register(in.source.reg) + ";");
    ctx.line(flags);
    destination.write("r");
    ctx.line(charge(timing::AluToOperand(size, destination.form())));
    return true;
}

bool emit_with_immediate(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode destination(ctx, in.destination, in.size, "d");
    destination.form_address();
    std::string value = destination.read();
    ctx.line("uint32_t r = " + value + operator_of(in.op) + hex_literal(in.source.value) + "u;");
    ctx.line("logic_flags" + size_suffix(in.size) + "(c, r);");
    destination.write("r");
    ctx.line(charge(timing::Immediate(in.size, destination.form())));
    return true;
}

bool emit_not(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode destination(ctx, in.destination, in.size, "d");
    destination.form_address();
    std::string value = destination.read();
    ctx.line("uint32_t r = ~" + value + ";");
    ctx.line("logic_flags" + size_suffix(in.size) + "(c, r);");
    destination.write("r");
    ctx.line(charge(timing::Unary(in.size, destination.form())));
    return true;
}

}  // namespace

bool emit_logic(InstructionContext& ctx) {
    bool written;
    switch (ctx.in().op) {
        case Op::And:
        case Op::Or:
        case Op::Eor: written = emit_with_register(ctx); break;
        case Op::Andi:
        case Op::Ori:
        case Op::Eori: written = emit_with_immediate(ctx); break;
        case Op::Not: written = emit_not(ctx); break;
        default: written = false; break;
    }
    return written && scope_locals(ctx);
}

}  // namespace ornast
