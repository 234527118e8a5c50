// MULU and MULS: the low words of the source and of Dn multiplied into all 32 bits of Dn; N and
// Z from the product, V and C cleared. The charge, 38 + 2n + EA, counts n at run time from the
// source word (folded for an immediate): its one bits for MULU, for MULS the bits that differ
// from the bit below them, bit 0 compared with 0.
#include <bit>
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

bool emit_multiply(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const bool is_signed = in.op == Op::Muls;
    if (!takes(in.source, kDataForms)) return false;
    OperandCode source(ctx, in.source, 1, "s");
    source.form_address();
    const std::string value = source.read();
    const std::string reg = data_register(in.destination.reg);
    if (is_signed)
        ctx.line(reg + " = uint32_t(int32_t(int16_t(" + reg + ")) * int32_t(int16_t(" + value + ")));");
    else
        ctx.line(reg + " = (" + reg + " & 0xFFFFu) * " + value + ";");
    if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags32(c, " + reg + ");");
    if (source.form() == Ea::Immediate) {
        const uint16_t word = uint16_t(in.source.value);
        ctx.line(charge(is_signed ? timing::MultiplySigned(word, Ea::Immediate)
                                  : timing::MultiplyUnsigned(word, Ea::Immediate)));
    } else {
        const std::string bits = is_signed ? "uint16_t(" + value + " ^ " + value + " << 1)" : "uint16_t(" + value + ")";
        ctx.line("c.cycles += " + std::to_string(timing::MultiplyUnsigned(0, source.form())) +
                 "u + 2u * uint32_t(std::popcount(" + bits + "));");
    }
    return scope_locals(ctx);
}

}  // namespace ornast
