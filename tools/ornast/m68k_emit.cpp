#include "tools/ornast/m68k_emit.h"

#include <cstdio>

#include "tools/ornast/m68k_decode.h"

namespace ornast {

namespace {

std::string label(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "b_%06X", address);
    return text;
}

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
    if (in.flow == Flow::Next && ctx.holds(in.next())) {
        ctx.line("if (c.pc != " + hex_literal(in.next()) + ") return;");
        ctx.falls_through = true;
    } else {
        ctx.line("return;");
        ctx.falls_through = false;
    }
}

}  // namespace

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

void InstructionContext::line(const std::string& text) { code += text + "\n"; }

std::string InstructionContext::transfer(uint32_t address) {
    if (holds(address)) {
        labels_.insert(address);
        return "goto " + label(address) + ";";
    }
    return "{ c.pc = " + hex_literal(address) + "; return; }";
}

std::string InstructionContext::callee(uint32_t entry) {
    std::string name = m68k_routine_name(entry);
    calls_.insert(name);
    return name;
}

EmittedRoutine emit_m68k_routine(const M68KProgram& program, size_t index) {
    const M68KRoutine& routine = program.routines[index];
    std::set<std::string> calls;
    std::set<uint32_t> labels;
    size_t hand_offs = 0;
    std::string body;
    const auto& starts = routine.block_starts;
    for (size_t b = 0; b < starts.size(); ++b) {
        uint32_t start = starts[b];
        body += "@" + std::to_string(start) + "\n";  // where the block's label goes, if used
        body += "    if (c.cycles >= c.cycle_limit) { c.pc = " + hex_literal(start) + "; return; }\n";
        uint32_t address = start;
        for (;;) {
            const Instruction& in = program.instruction(address);
            InstructionContext ctx(program, index, in, calls, labels);
            GroupEmitter emitter = m68k_group_emitter(group_of(in.op));
            if (!emitter || !emitter(ctx)) {
                ctx.code.clear();
                emit_hand_off(ctx);
                ++hand_offs;
            }
            char comment[96];
            std::snprintf(comment, sizeof comment, "    // %06X  %s\n", in.address, disassemble_m68k(in).c_str());
            body += comment + indent(ctx.code, "    ");
            if (!ctx.falls_through) break;
            uint32_t next = in.next();
            bool in_block = program.holder_of(next) == long(index) && !program.is_block_start(index, next);
            if (in_block) {
                address = next;
                continue;
            }
            bool next_emitted = b + 1 < starts.size() && starts[b + 1] == next;
            if (!next_emitted) body += indent(ctx.transfer(next), "    ");
            break;
        }
    }

    EmittedRoutine out;
    out.entry = routine.entry;
    out.name = m68k_routine_name(routine.entry);
    out.hand_offs = hand_offs;
    std::string text = "void " + out.name + "(M68K& c) {\n";
    if (starts.size() == 1) {
        text += "    if (c.pc != " + hex_literal(routine.entry) + ") FatalNoBlock(c, " + hex_literal(routine.entry) + ");\n";
    } else {
        text += "    switch (c.pc) {\n";
        for (uint32_t start : starts) {
            text += "    case " + hex_literal(start) + ": goto " + label(start) + ";\n";
            labels.insert(start);
        }
        text += "    default: FatalNoBlock(c, " + hex_literal(routine.entry) + ");\n    }\n";
    }
    // Labels only where something jumps, so that no label is left unused.
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        std::string line = body.substr(at, end - at);
        if (line[0] == '@') {
            uint32_t start = uint32_t(std::stoul(line.substr(1)));
            if (labels.count(start)) text += label(start) + ":\n";
        } else {
            text += line + "\n";
        }
        at = end + 1;
    }
    text += "}\n";
    out.text = std::move(text);
    calls.erase(out.name);
    for (const std::string& name : calls) out.declarations.push_back("void " + name + "(M68K& c);");
    return out;
}

}  // namespace ornast
