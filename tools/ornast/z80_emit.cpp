/*
 * Writes each analysed Z80 routine as one C++ function over the Z80 state c. emit_z80_routine
 * walks the routine's block starts in ascending order, checking the cycle budget at each start and
 * emitting every instruction's disassembly comment and code through Z80Code. Z80Code records the
 * labels it jumps to and the routines it calls. Labels are first written as @ markers and turned
 * into real labels only once every jump is known, and the function opens with a dispatch on c.pc
 * to its block starts.
 */
#include "tools/ornast/z80_emit.h"

#include <cstdio>

#include "tools/ornast/z80_decode.h"

namespace ornast {

namespace {

std::string label(uint16_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "b_%04X", address);
    return text;
}

// Each line of code gets four spaces and a newline; a trailing newline adds no empty line.
std::string indent(const std::string& code) {
    std::string out;
    size_t at = 0;
    while (at < code.size()) {
        size_t end = code.find('\n', at);
        if (end == std::string::npos) end = code.size();
        out += "    " + code.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out;
}

std::string comment(const Z80Instruction& in, const char* note = "") {
    char text[96];
    std::snprintf(text, sizeof text, "    // %04X  %s%s\n", in.address, disassemble_z80(in).c_str(), note);
    return text;
}

}  // namespace

std::string z80_routine_name(uint16_t entry) {
    char text[16];
    std::snprintf(text, sizeof text, "z80_%04X", entry);
    return text;
}

// Inside this routine a block start is reached by goto, and its label is marked as used; any other
// address returns from the function with c.pc set to it.
std::string Z80Code::transfer(uint16_t address) {
    if (program_.holder_of(address) == long(routine_) && program_.is_block_start(routine_, address)) {
        labels_.insert(address);
        return "goto " + label(address) + ";";
    }
    return "{ c.pc = " + z80_hex(address) + "; return; }";
}

std::string Z80Code::callee(uint16_t entry) {
    long routine = program_.routine_entered_at(entry);
    // Empty when the address is no routine entry, or when that entry is not a block start, as
    // happens for an entry that is a port instruction.
    if (routine < 0 || !program_.is_block_start(size_t(routine), entry)) return "";
    std::string name = z80_routine_name(entry);
    calls_.insert(name);
    return name;
}

void emit_z80_instruction(const Z80Instruction& in, Z80Code& code) {
    // The refresh register advances for every instruction, control flow included, before its code
    // runs.
    code.line("c.r = uint8_t(c.r + " + std::to_string(in.refresh) + ");");
    if (in.flow != Z80Flow::Next) {
        emit_z80_control(in, code);
        return;
    }
    std::string operation = z80_data_operation(in);
    if (!operation.empty()) code.line(operation);
    code.line("c.cycles += " + std::to_string(in.cycles) + ";");
}

ChunkItem emit_z80_routine(const Z80Program& program, size_t index, size_t& hand_offs) {
    const Z80Routine& routine = program.routines[index];
    std::set<std::string> calls;
    std::set<uint16_t> labels;
    std::string body;
    const auto& starts = routine.block_starts;
    for (size_t b = 0; b < starts.size(); ++b) {
        uint16_t start = starts[b];
        // The address is written in decimal here and parsed back with stoul below.
        body += "@" + std::to_string(start) + "\n";  // where the block's label goes, if used
        // Returning with c.pc at the block start lets the next call resume there through the
        // dispatch switch.
        body += "    if (c.cycles >= c.cycle_target) { c.pc = " + z80_hex(start) + "; return; }\n";
        uint16_t address = start;
        for (;;) {
            const Z80Instruction& in = program.instruction(address);
            if (in.flow == Z80Flow::Port) {
                body += comment(in, " (run by the interpreter)");
                // c.pc stays on the port instruction so the interpreter runs it; the address after
                // it is a block start, so translated code takes over again.
                body += "    { c.pc = " + z80_hex(address) + "; return; }\n";
                break;
            }
            // A fresh Z80Code for each instruction, sharing the calls and labels sets across the
            // whole routine.
            Z80Code code(program, index, calls, labels);
            emit_z80_instruction(in, code);
            body += comment(in) + indent(code.text());
            if (!code.falls_through) break;
            uint16_t next = in.next();
            if (program.holder_of(next) == long(index) && !program.is_block_start(index, next)) {
                address = next;
                continue;
            }
            // Starts are emitted in ascending order, so when the next address is the following
            // start, control simply falls into its code.
            bool next_emitted = b + 1 < starts.size() && starts[b + 1] == next;
            if (!next_emitted) body += indent(code.transfer(next));
            break;
        }
    }
    hand_offs = 0;
    for (uint16_t address : routine.instructions)
        if (program.instruction(address).flow == Z80Flow::Port) ++hand_offs;

    std::string name = z80_routine_name(routine.entry);
    std::string entry = z80_hex(routine.entry);
    std::string text = "void " + name + "(Z80& c) {\n";
    // With a single start no label is needed, and any other c.pc is fatal.
    if (starts.size() == 1) {
        text += "    if (c.pc != " + z80_hex(starts[0]) + ") FatalNoSoundBlock(c, " + entry + ");\n";
    } else {
        text += "    switch (c.pc) {\n";
        for (uint16_t start : starts) {
            text += "    case " + z80_hex(start) + ": goto " + label(start) + ";\n";
            // Each switch case jumps to its start, so every start keeps its label.
            labels.insert(start);
        }
        text += "    default: FatalNoSoundBlock(c, " + entry + ");\n    }\n";
    }
    // Labels only where something jumps, so that none is left unused.
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        std::string line = body.substr(at, end - at);
        if (line[0] == '@') {
            uint16_t start = uint16_t(std::stoul(line.substr(1)));
            if (labels.count(start)) text += label(start) + ":\n";
        } else {
            text += line + "\n";
        }
        at = end + 1;
    }
    text += "}\n";
    ChunkItem item;
    item.text = std::move(text);
    // A routine that calls itself needs no declaration, since its definition is the text itself.
    calls.erase(name);
    for (const std::string& callee : calls) item.declarations.push_back("void " + callee + "(Z80& c);");
    return item;
}

}  // namespace ornast
