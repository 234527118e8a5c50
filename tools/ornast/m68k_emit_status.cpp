// The status register and the condition codes. MOVE to SR, and ANDI and EORI to SR (which can
// lower the interrupt mask), end the routine with pc at the next instruction, so that the run
// loop sees the new mask before that instruction runs; ORI to SR and the condition-code forms
// go on inline.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;

namespace {

void leave_for_next(InstructionContext& ctx) {
    ctx.line("c.pc = " + hex_literal(ctx.in().next()) + ";");
    ctx.line("return;");
    ctx.falls_through = false;
}

// MOVE from SR writes the packed status word without reading the destination.
bool emit_move_from_status(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode destination(ctx, in.destination, 1, "d");
    destination.form_address();
    destination.write("uint32_t(c.StatusRegister())");
    ctx.line(charge(timing::MoveFromStatus(destination.form())));
    return true;
}

bool emit_move_to_status(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.source, kDataForms)) return false;
    OperandCode source(ctx, in.source, 1, "s");
    source.form_address();
    std::string value = source.read();
    if (in.op == Op::MoveToCcr)
        ctx.line("c.SetConditionCodes(uint16_t(" + value + "));");
    else
        ctx.line("c.SetStatusRegister(uint16_t(" + value + "));");
    ctx.line(charge(timing::MoveToStatus(source.form())));
    if (in.op == Op::MoveToSr) leave_for_next(ctx);
    return true;
}

// ORI, ANDI, EORI to CCR or SR: the packed status word combined with the immediate.
bool emit_immediate_to_status(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const char* combine = " | ";
    if (in.op == Op::AndiToCcr || in.op == Op::AndiToSr) combine = " & ";
    if (in.op == Op::EoriToCcr || in.op == Op::EoriToSr) combine = " ^ ";
    const std::string value = "uint16_t(c.StatusRegister()" + std::string(combine) + hex_literal(in.source.value) + "u)";
    const bool whole = in.destination.kind == Operand::StatusRegister;
    ctx.line(std::string(whole ? "c.SetStatusRegister(" : "c.SetConditionCodes(") + value + ");");
    ctx.line(charge(timing::kImmediateToStatus));
    if (in.flow == Flow::EndsBlock) leave_for_next(ctx);
    return true;
}

}  // namespace

bool emit_status(InstructionContext& ctx) {
    bool written;
    switch (ctx.in().op) {
        case Op::MoveFromSr: written = emit_move_from_status(ctx); break;
        case Op::MoveToCcr:
        case Op::MoveToSr: written = emit_move_to_status(ctx); break;
        default: written = emit_immediate_to_status(ctx); break;
    }
    return written && scope_locals(ctx);
}

}  // namespace ornast
