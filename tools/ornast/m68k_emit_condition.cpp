// Scc: the condition decides between 0xFF and 0x00. A data register takes only its low byte
// and charges 6 when the condition holds, 4 when not; a memory byte is written without being
// read.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

bool emit_condition(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    const std::string condition = condition_expression(in.condition);
    if (in.destination.is_data_register()) {
        const std::string reg = data_register(in.destination.reg);
        ctx.line("if (" + condition + ") {");
        ctx.line("    " + reg + " |= 0xFFu;");
        ctx.line("    " + charge(timing::SetOnCondition(Ea::DataRegister, true)));
        ctx.line("} else {");
        ctx.line("    " + reg + " &= 0xFFFFFF00u;");
        ctx.line("    " + charge(timing::SetOnCondition(Ea::DataRegister, false)));
        ctx.line("}");
        return true;
    }
    OperandCode destination(ctx, in.destination, 0, "d");
    destination.form_address();
    destination.write("(" + condition + ") ? 0xFFu : 0u");
    ctx.line(charge(timing::SetOnCondition(destination.form(), true)));
    return scope_locals(ctx);
}

}  // namespace ornast
