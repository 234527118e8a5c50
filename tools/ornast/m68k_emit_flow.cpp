// Control transfers: every one charges what the interpreter charges, from the one timing
// table, and either goes on inside the routine, calls another routine natively, or leaves
// with pc set for the run loop.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"

namespace ornast {

namespace timing = korvex::timing;

namespace {

std::string index_value(uint16_t index) {
    int number = index >> 12;
    std::string reg = std::string(number < 8 ? "c.d[" : "c.a[") + std::to_string(number & 7) + "]";
    return (index & 0x0800) ? reg : "uint32_t(int32_t(int16_t(" + reg + ")))";
}

std::string signed_term(int32_t value) {
    if (value == 0) return "";
    if (value < 0) return " - " + std::to_string(-int64_t(value)) + "u";
    return " + " + std::to_string(value) + "u";
}

// The target of a JSR or JMP: a constant, or the address formed from the registers.
std::string target_expression(const Instruction& in) {
    return in.has_target ? hex_literal(in.target) : computed_address(in.source);
}

}  // namespace

std::string condition_expression(int condition) {
    static const char* const kExpressions[16] = {
        "true",      "false",          "!c.c && !c.z", "c.c || c.z", "!c.c",         "c.c",
        "!c.z",      "c.z",            "!c.v",         "c.v",        "!c.n",         "c.n",
        "c.n == c.v", "c.n != c.v", "!c.z && c.n == c.v", "c.z || c.n != c.v"};
    return kExpressions[condition & 15];
}

std::string computed_address(const Operand& o) {
    std::string base = "c.a[" + std::to_string(o.reg) + "]";
    switch (o.form()) {
        case timing::Ea::Indirect: return base;
        case timing::Ea::Displacement: return base + signed_term(o.displacement);
        case timing::Ea::Indexed: return base + signed_term(o.displacement) + " + " + index_value(o.index);
        default: return hex_literal(o.value) + " + " + index_value(o.index);  // (d8,PC,Xn)
    }
}

// Bcc and BRA: taken 10; not taken 8 with a byte displacement, 12 with a word.
bool emit_branch(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (in.op == Op::Bra) {
        ctx.line(charge(timing::kBranchAlways));
        ctx.line(ctx.transfer(in.target));
        ctx.falls_through = false;
        return true;
    }
    ctx.line("if (" + condition_expression(in.condition) + ") {");
    ctx.line("    " + charge(timing::kBranchTaken));
    ctx.line("    " + ctx.transfer(in.target));
    ctx.line("}");
    ctx.line(charge(in.size == 0 ? timing::kBranchNotTakenShort : timing::kBranchNotTakenWord));
    return true;
}

// DBcc: a true condition goes on (12); else the low word counts down and the loop branches
// (10) until it wraps to 0xFFFF, where it goes on (14). Flags are untouched.
bool emit_loop(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (in.condition == 0) {  // DBT never counts
        ctx.line(charge(timing::kDecrementConditionTrue));
        return true;
    }
    std::string reg = "c.d[" + std::to_string(in.source.reg) + "]";
    std::string pad;
    if (in.condition != 1) {
        ctx.line("if (" + condition_expression(in.condition) + ") {");
        ctx.line("    " + charge(timing::kDecrementConditionTrue));
        ctx.line("} else {");
        pad = "    ";
    } else {
        ctx.line("{");
        pad = "    ";
    }
    ctx.line(pad + "uint16_t count = uint16_t(" + reg + " - 1);");
    ctx.line(pad + reg + " = (" + reg + " & 0xFFFF0000u) | count;");
    ctx.line(pad + "if (count != 0xFFFF) {");
    ctx.line(pad + "    " + charge(timing::kDecrementBranch));
    ctx.line(pad + "    " + ctx.transfer(in.target));
    ctx.line(pad + "}");
    ctx.line(pad + charge(timing::kDecrementExpired));
    ctx.line("}");
    return true;
}

// JMP: a constant target is a jump like BRA's; a computed one leaves with pc := the whole
// 32-bit target for the run loop to dispatch.
bool emit_jump(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (in.flow != Flow::Jump) return false;
    uint32_t cycles = timing::Jmp(in.source.form());
    ctx.falls_through = false;
    if (in.has_target) {
        ctx.line(charge(cycles));
        ctx.line(ctx.transfer(in.target));
        return true;
    }
    ctx.line("c.pc = " + computed_address(in.source) + ";");
    ctx.line(charge(cycles));
    ctx.line("return;");
    return true;
}

// JSR and BSR: a computed target is formed before the push. A constant target that starts a
// routine is called natively while the call depth allows, when the return point is this
// routine's; the caller goes on only if the call came back to its return point.
bool emit_call(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (in.flow != Flow::Call) return false;
    uint32_t cycles = in.op == Op::Bsr ? timing::kBranchToSubroutine : timing::Jsr(in.source.form());
    uint32_t back = in.next();
    bool native = in.has_target && ctx.program().routine_at.count(in.target) && ctx.holds(back);
    ctx.line("{");
    ctx.line("    uint32_t target = " + target_expression(in) + ";");
    ctx.line("    c.a[7] -= 4;");
    ctx.line("    write32(c, c.a[7], " + hex_literal(back) + ");");
    ctx.line("    " + charge(cycles));
    ctx.line("    c.pc = target;");
    if (!native) {
        ctx.line("    return;");
        ctx.line("}");
        ctx.falls_through = false;
        return true;
    }
    ctx.line("    if (c.call_depth > 63) return;");
    ctx.line("    ++c.call_depth;");
    ctx.line("    " + ctx.callee(in.target) + "(c);");
    ctx.line("    --c.call_depth;");
    ctx.line("    if (c.pc != " + hex_literal(back) + ") return;");
    ctx.line("}");
    return true;
}

// RTS: pc from the long at a7, kept whole.
bool emit_return(InstructionContext& ctx) {
    ctx.line("{");
    ctx.line("    uint32_t target = read32(c, c.a[7]);");
    ctx.line("    c.a[7] += 4;");
    ctx.line("    " + charge(timing::kReturn));
    ctx.line("    c.pc = target;");
    ctx.line("    return;");
    ctx.line("}");
    ctx.falls_through = false;
    return true;
}

// RTE: the status word, then the return address, through the context's bus operations; the
// stack pointers change places after the pops when S changes.
bool emit_return_from_exception(InstructionContext& ctx) {
    ctx.line("{");
    ctx.line("    uint16_t status = c.Pop16();");
    ctx.line("    uint32_t target = c.Read(c.a[7], 2);");
    ctx.line("    c.a[7] += 4;");
    ctx.line("    c.pc = target;");
    ctx.line("    c.SetStatusRegister(status);");
    ctx.line("    " + charge(timing::kReturnRestoring));
    ctx.line("    return;");
    ctx.line("}");
    ctx.falls_through = false;
    return true;
}

// TRAP #n: the exception entry pushes the return point and loads the handler.
bool emit_trap(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    std::string back = hex_literal(in.next());
    ctx.line("c.pc = " + back + ";");
    ctx.line("c.Exception(" + std::to_string(32 + in.source.value) + ", " + back + ", -1);");
    ctx.line(charge(timing::kTrap));
    ctx.line("return;");
    ctx.falls_through = false;
    return true;
}

}  // namespace ornast
