// ABCD, SBCD and NBCD through the file's bcd_add_sub: C and X the decimal carry or borrow, Z
// only cleared, N bit 7, V kept. The memory form of ABCD and SBCD lowers Ay, then Ax, before
// reading either; NBCD is a read-modify-write of its byte, subtracting it from 0.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

namespace {

bool emit_add_subtract(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const bool memory = in.source.mode == 4;
    OperandCode source(ctx, in.source, 0, "s");
    OperandCode destination(ctx, in.destination, 0, "d");
    source.form_address();
    destination.form_address();
    const std::string a = source.read();
    const std::string b = destination.read();
    ctx.line("uint32_t r = " + ctx.flag_routine("bcd_add_sub") + "(c, " + (in.op == Op::Abcd ? "true" : "false") +
             ", " + a + ", " + b + ");");
    destination.write("r");
    ctx.line(charge(timing::Decimal(memory)));
    return true;
}

bool emit_negate(InstructionContext& ctx) {
    return emit_read_modify_write(
        ctx, ctx.in().destination, 0, kDataAlterable,
        [&](const std::string& value) { return ctx.flag_routine("bcd_add_sub") + "(c, false, " + value + ", 0u)"; },
        "", [](Ea form) { return timing::NegateDecimal(form); });
}

}  // namespace

bool emit_decimal(InstructionContext& ctx) {
    const bool written = ctx.in().op == Op::Nbcd ? emit_negate(ctx) : emit_add_subtract(ctx);
    return written && scope_locals(ctx);
}

}  // namespace ornast
