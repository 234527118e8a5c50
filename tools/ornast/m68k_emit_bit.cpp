// BTST, BCHG, BCLR, BSET: Z := the tested bit was 0, before the change; no other flag moves.
// A data register works on all 32 bits with the bit number mod 32, a memory byte with it mod 8.
// An immediate bit number is folded; one in a register is read before the operand.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::BitOp;
using timing::Ea;

namespace {

BitOp bit_op(Op op) {
    switch (op) {
        case Op::Btst: return BitOp::Test;
        case Op::Bchg: return BitOp::Change;
        case Op::Bclr: return BitOp::Clear;
        default: return BitOp::Set;
    }
}

// The changed value, as an expression of the value and the bit's mask.
std::string changed(BitOp op, const std::string& value, const std::string& bit) {
    switch (op) {
        case BitOp::Change: return value + " ^ " + bit;
        case BitOp::Clear: return value + " & ~" + bit;
        default: return value + " | " + bit;
    }
}

}  // namespace

bool emit_bit(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const BitOp op = bit_op(in.op);
    const bool immediate_number = in.source.kind == Operand::Immediate;
    const bool on_register = in.destination.is_data_register();
    const uint32_t modulo = on_register ? 31 : 7;
    EaForms forms = op == BitOp::Test ? kDataForms : kDataAlterable;
    if (op == BitOp::Test && immediate_number) forms &= EaForms(~ea_bit(Ea::Immediate));
    if (!takes(in.destination, forms)) return false;

    std::string bit;
    if (immediate_number) {
        bit = hex_literal(1u << (in.source.value & modulo)) + "u";
    } else {
        ctx.line("uint32_t bit = 1u << (" + data_register(in.source.reg) + " & " + std::to_string(modulo) + ");");
        bit = "bit";
    }
    OperandCode operand(ctx, in.destination, on_register ? 2 : 0, "d");
    operand.form_address();
    std::string value = operand.read();
    if (ctx.needs(kFlagZ))
        ctx.line("c.z = uint8_t((" + value + " & " + bit + ") == 0);");
    else if (op == BitOp::Test)
        ctx.line("(void)" + value + ", (void)" + bit + ";");  // only the read remains
    if (op != BitOp::Test) operand.write(changed(op, value, bit));
    ctx.line(charge(timing::Bit(op, immediate_number, operand.form())));
    return scope_locals(ctx);
}

}  // namespace ornast
