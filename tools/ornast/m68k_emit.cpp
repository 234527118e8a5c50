/*
 * Turns the analysed program's routines into C++ source text. Each routine becomes a function of
 * M68K& c that dispatches on c.pc to one of its block labels. Each block opens with a test of the
 * cycle budget, and each instruction is written by the generator for its group, or handed to the
 * interpreter when none writes it. InstructionContext collects one instruction's code and records
 * jump labels and callees in sets shared across the routine. From these the routine prints labels
 * only where needed and declares every routine and flag helper it uses. Control leaves a routine
 * by setting c.pc and returning.
 */
#include "tools/ornast/m68k_emit.h"

#include <cstdio>
#include <string>

#include "tools/ornast/m68k_decode.h"

namespace ornast {

namespace {

// Goto labels for block starts, such as b_00ABCD for $ABCD.
std::string label(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "b_%06X", address);
    return text;
}

// Adds the prefix to each line. A trailing newline adds no empty line, and empty code gives an
// empty string.
std::string indent(const std::string& code, const char* prefix) {
    std::string out;
    size_t at = 0;
    while (at < code.size()) {
        size_t end = code.find('\n', at);
        if (end == std::string::npos) end = code.size();
        out += prefix + code.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out;
}

// An instruction without a generator runs in the interpreter. When the routine holds the next
// instruction and the instruction may go on to it, the routine goes on if pc is there;
// otherwise it returns with pc as the interpreter left it.
void emit_hand_off(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    ctx.line("c.RunInstructionAt(" + hex_literal(in.address) + ");");
    // After the interpreter runs the instruction, the routine carries on only if pc is still the
    // next address; any branch, trap or exception taken inside the interpreter makes it return.
    if (in.flow == Flow::Next && ctx.holds(in.next())) {
        ctx.line("if (c.pc != " + hex_literal(in.next()) + ") return;");
        ctx.falls_through = true;
    } else {
        ctx.line("return;");
        ctx.falls_through = false;
    }
}

}  // namespace

// Six hex digits with a 0x prefix, as 0x00ABCD, for addresses in generated code.
std::string hex_literal(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

std::string m68k_routine_name(uint32_t entry) {
    char text[16];
    std::snprintf(text, sizeof text, "m68k_%06X", entry);
    return text;
}

// Empty text adds nothing, so generators can pass lines that came out empty.
void InstructionContext::line(const std::string& text) {
    if (!text.empty()) code += text + "\n";
}

// A target inside this routine becomes a goto, and its label is recorded so the routine prints it.
// Any other target sets pc and returns to the caller.
std::string InstructionContext::transfer(uint32_t address) {
    if (holds(address)) {
        labels_.insert(address);
        return "goto " + label(address) + ";";
    }
    return "{ c.pc = " + hex_literal(address) + "; return; }";
}

std::string InstructionContext::flag_routine(const std::string& name) {
    flag_routines.insert(name);
    return name;
}

std::string charge(uint32_t cycles) { return "c.cycles += " + std::to_string(cycles) + ";"; }

// The name is recorded so the routine emits a declaration for it.
std::string InstructionContext::callee(uint32_t entry) {
    std::string name = m68k_routine_name(entry);
    calls_.insert(name);
    return name;
}

namespace {

// Writes one routine: its entry switch, then its blocks in address order, each opening with
// its budget test; a block that runs on into the block after it needs no jump there.
class RoutineEmitter {
public:
    RoutineEmitter(const M68KProgram& program, size_t index)
        : program_(program), index_(index), routine_(program.routines[index]) {}

    // The blocks are written first, so every label they jump to is recorded before the labels are
    // printed. The header is built afterwards.
    EmittedRoutine emit() {
        std::vector<std::string> blocks;
        for (size_t b = 0; b < routine_.block_starts.size(); ++b) blocks.push_back(block(b));

        EmittedRoutine out;
        out.entry = routine_.entry;
        out.name = m68k_routine_name(routine_.entry);
        out.hand_offs = hand_offs_;
        std::string entry = hex_literal(routine_.entry);
        out.text = "void " + out.name + "(M68K& c) {\n";
        // A routine with one block has no switch, so pc must already be its entry.
        if (routine_.block_starts.size() == 1) {
            out.text += "    if (c.pc != " + entry + ") FatalNoBlock(c, " + entry + ");\n";
        } else {
            // With several blocks, a call may resume at any block start, so every block start gets
            // a case and a label.
            out.text += "    switch (c.pc) {\n";
            for (uint32_t start : routine_.block_starts) {
                out.text += "    case " + hex_literal(start) + ": goto " + label(start) + ";\n";
                labels_.insert(start);
            }
            out.text += "    default: FatalNoBlock(c, " + entry + ");\n    }\n";
        }
        for (size_t b = 0; b < blocks.size(); ++b) {
            uint32_t start = routine_.block_starts[b];
            if (labels_.count(start)) out.text += label(start) + ":\n";  // only where something jumps
            out.text += blocks[b];
        }
        out.text += "}\n";
        // A routine that calls itself needs no declaration, since its own name is already in scope
        // inside its body.
        calls_.erase(out.name);
        for (const std::string& name : calls_) out.declarations.push_back("void " + name + "(M68K& c);");
        for (const std::string& name : flag_routines_) out.declarations.push_back(m68k_flag_routine_text(name));
        return out;
    }

private:
    // Walks instructions from the block start until one does not fall through or the next address
    // belongs to another block. A block that falls through ends in a goto or a return, unless its
    // successor is written straight after it.
    std::string block(size_t b) {
        uint32_t start = routine_.block_starts[b];
        // When the budget is spent, pc is set to this block so the run loop can re-enter the
        // routine here.
        std::string text = "    if (c.cycles >= c.cycle_limit) { c.pc = " + hex_literal(start) + "; return; }\n";
        for (uint32_t address = start;;) {
            const Instruction& in = program_.instruction(address);
            InstructionContext ctx(program_, index_, in, calls_, labels_);
            ctx.set_live(program_.live_flags_after(in.address));
            GroupEmitter emitter = m68k_group_emitter(group_of(in.op));
            // A missing generator, or one that turns the instruction down, has its partial code
            // thrown away and the instruction is handed to the interpreter.
            if (!emitter || !emitter(ctx)) {
                ctx.code.clear();
                ctx.falls_through = true;
                emit_hand_off(ctx);
                ++hand_offs_;
            } else {
                flag_routines_.insert(ctx.flag_routines.begin(), ctx.flag_routines.end());
            }
            char comment[96];
            std::snprintf(comment, sizeof comment, "    // %06X  %s\n", in.address, disassemble_m68k(in).c_str());
            text += comment + indent(ctx.code, "    ");
            if (!ctx.falls_through) return text;
            uint32_t next = in.next();
            // A next address held by this routine that does not start a block lies in this same
            // block, so the walk goes on.
            if (program_.holder_of(next) == long(index_) && !program_.is_block_start(index_, next)) {
                address = next;
                continue;
            }
            // Blocks are appended in start order, so a block followed directly by its successor
            // can simply run into it.
            bool next_follows = b + 1 < routine_.block_starts.size() && routine_.block_starts[b + 1] == next;
            if (!next_follows) text += indent(ctx.transfer(next), "    ");
            return text;
        }
    }

    const M68KProgram& program_;
    size_t index_;
    const M68KRoutine& routine_;
    std::set<std::string> calls_;
    std::set<std::string> flag_routines_;
    std::set<uint32_t> labels_;
    size_t hand_offs_ = 0;
};

}  // namespace

// Reports whether a generator writes this instruction. It runs the generator with throwaway sets
// and discards its code.
bool m68k_written_out(const M68KProgram& program, size_t routine, const Instruction& in) {
    std::set<std::string> calls;
    std::set<uint32_t> labels;
    InstructionContext ctx(program, routine, in, calls, labels);
    GroupEmitter emitter = m68k_group_emitter(group_of(in.op));
    return emitter && emitter(ctx);
}

EmittedRoutine emit_m68k_routine(const M68KProgram& program, size_t index) {
    return RoutineEmitter(program, index).emit();
}

}  // namespace ornast
