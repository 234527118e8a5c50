// The control forms: jumps, calls, returns, the repeating block instructions, EI and HALT. Each
// charges what the interpreter charges on its path, after its stack accesses, and either goes
// on inside the routine, calls another routine natively, or leaves with PC set.
#include <string>

#include "tools/ornast/z80_emit.h"

namespace ornast {

namespace {

std::string charge(uint32_t cycles) { return "c.cycles += " + std::to_string(cycles) + ";"; }

// Pushes the return address and enters the callee: natively while the depth allows, else by
// leaving for the run loop with PC at the callee. Going on at the return address is the frame's.
void call(const Z80Instruction& in, Z80Code& code, const char* pad) {
    std::string back = z80_hex(in.next());
    code.line(pad + std::string("c.Push(") + back + ");");
    code.line(pad + charge(in.taken_cycles));
    code.line(pad + std::string("c.pc = ") + z80_hex(in.target) + ";");
    std::string callee = code.callee(in.target);
    if (callee.empty()) {
        code.line(pad + std::string("return;"));
        return;
    }
    code.line(pad + std::string("if (c.call_depth > 31) return;"));
    code.line(pad + std::string("++c.call_depth;"));
    code.line(pad + callee + "(c);");
    code.line(pad + std::string("--c.call_depth;"));
    code.line(pad + std::string("if (c.pc != ") + back + ") return;");
}

// Leaves with PC from the stack.
void pop_and_leave(const Z80Instruction& in, Z80Code& code, uint32_t cycles, const char* pad) {
    code.line(pad + std::string("c.pc = c.Pop();"));
    if (in.group == Z80Group::ED) code.line(pad + std::string("c.iff1 = c.iff2;"));  // RETI, RETN
    code.line(pad + charge(cycles));
    code.line(pad + std::string("return;"));
}

}  // namespace

void emit_z80_control(const Z80Instruction& in, Z80Code& code) {
    switch (in.flow) {
    case Z80Flow::Jump:
        code.line(charge(in.cycles));
        code.line(code.transfer(in.target));
        code.falls_through = false;
        return;
    case Z80Flow::Branch: {
        std::string test = z80_condition(in.condition);
        if (in.condition < 0) {  // DJNZ
            code.line("c.b = uint8_t(c.b - 1);");
            test = "c.b != 0";
        }
        code.line("if (" + test + ") {");
        code.line("    " + charge(in.taken_cycles));
        code.line("    " + code.transfer(in.target));
        code.line("}");
        code.line(charge(in.cycles));
        return;
    }
    case Z80Flow::Call:
        if (in.condition < 0) {
            call(in, code, "");
            return;
        }
        code.line("if (" + z80_condition(in.condition) + ") {");
        call(in, code, "    ");
        code.line("} else {");
        code.line("    " + charge(in.cycles));
        code.line("}");
        return;
    case Z80Flow::Return:
        pop_and_leave(in, code, in.cycles, "");
        code.falls_through = false;
        return;
    case Z80Flow::ReturnIf:
        code.line("if (" + z80_condition(in.condition) + ") {");
        pop_and_leave(in, code, in.taken_cycles, "    ");
        code.line("}");
        code.line(charge(in.cycles));
        return;
    case Z80Flow::Computed:
        code.line("c.pc = " + z80_hl_value(in.mode) + ";");
        code.line(charge(in.cycles));
        code.line("return;");
        code.falls_through = false;
        return;
    case Z80Flow::Stop:
        // EI: no interrupt before the next instruction, which the run loop runs. HALT: the run
        // loop idles until an interrupt, which returns to the next instruction.
        code.line(in.opcode == 0x76 ? "c.halted = 1;" : "c.iff1 = 1; c.iff2 = 1; c.ei_delay = 1;");
        code.line(charge(in.cycles));
        code.line("c.pc = " + z80_hex(in.next()) + ";");
        code.line("return;");
        code.falls_through = false;
        return;
    case Z80Flow::Repeat: {
        // Back to its own block, through the budget test, while the step says it repeats.
        std::string step = (in.y() & 1) ? "-1" : "1";
        code.line(std::string("if (c.") + (in.z() == 0 ? "Ldi(" : "Cpi(") + step + ", true)) {");
        code.line("    " + charge(in.taken_cycles));
        code.line("    " + code.transfer(in.address));
        code.line("}");
        code.line(charge(in.cycles));
        return;
    }
    default: return;
    }
}

}  // namespace ornast
