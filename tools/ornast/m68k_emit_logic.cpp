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

// Nothing where no later instruction reads the flags.
std::string logic_flags(const InstructionContext& ctx, int size) {
    return ctx.needs(kFlagsCvzn) ? "logic_flags" + size_suffix(size) + "(c, r);" : "";
}

// AND and OR either way round between a data register and an operand; EOR from a data
// register, to memory or to another data register.
bool emit_with_register(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const std::string flags = logic_flags(ctx, size);
    if (in.op != Op::Eor && in.destination.is_data_register()) {
        const std::string reg = data_register(in.destination.reg);
        return emit_into_data_register(
            ctx, in.source, in.destination.reg, size, kDataForms,
            [&](const std::string& value) { return reg + operator_of(in.op) + value; }, flags,
            [size](korvex::timing::Ea form) { return timing::AluToRegister(size, form); });
    }
    const std::string reg = data_register(in.source.reg);
    return emit_read_modify_write(
        ctx, in.destination, size, in.op == Op::Eor ? kDataAlterable : kMemoryAlterable,
        [&](const std::string& value) { return value + operator_of(in.op) + reg; }, flags,
        [size](korvex::timing::Ea form) { return timing::AluToOperand(size, form); });
}

bool emit_with_immediate(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const std::string constant = hex_literal(in.source.value) + "u";
    return emit_read_modify_write(
        ctx, in.destination, size, kDataAlterable,
        [&](const std::string& value) { return value + operator_of(in.op) + constant; }, logic_flags(ctx, size),
        [size](korvex::timing::Ea form) { return timing::Immediate(size, form); });
}

bool emit_not(InstructionContext& ctx) {
    const int size = ctx.in().size;
    return emit_read_modify_write(
        ctx, ctx.in().destination, size, kDataAlterable, [](const std::string& value) { return "~" + value; },
        logic_flags(ctx, size), [size](korvex::timing::Ea form) { return timing::Unary(size, form); });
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
