/*
 * Renders a decoded Instruction as Motorola-style text for the comments of generated code. It
 * builds the mnemonic with its condition code and size or branch suffix, then joins the source and
 * destination text made by operand_text. Branch and DBcc targets are printed as resolved
 * addresses, and opcodes with no decoded form are printed as raw data words.
 */
#include <cstdio>
#include <string>

#include "tools/ornast/m68k_decode.h"

namespace ornast {

namespace {

// Indexed by the 4-bit condition field.
constexpr const char* kConditions[16] = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
                                          "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};
constexpr const char* kSizeSuffix[3] = {".b", ".w", ".l"};

// Pads with zeros to at least the given number of digits. For example, hex(0x1234, 6) gives
// "$001234".
std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "$%0*X", digits, value);
    return text;
}

// Widening to 64 bits keeps the negation of the most negative 32-bit value from overflowing.
std::string signed_hex(int32_t value) {
    return value < 0 ? "-" + hex(uint32_t(-int64_t(value)), 1) : hex(uint32_t(value), 1);
}

// Register numbers 0-7 name data registers and 8-15 address registers, matching the top four bits
// of a brief extension word.
std::string register_name(int number) {  // 0-7 data, 8-15 address registers
    return std::string(1, number < 8 ? 'd' : 'a') + char('0' + (number & 7));
}

// Bits 12-15 of the brief extension word name the index register, and bit 11 picks a long or word
// index.
std::string index_text(uint16_t index) {
    return register_name(index >> 12) + ((index & 0x0800) ? ".l" : ".w");
}

// Runs of registers in the list, in d0-d7, a0-a7 order; -(An) lists come reversed.
std::string register_list(uint16_t mask, bool reversed) {
    std::string text;
    for (int first = 0; first < 16;) {
        // In a predecrement list bit 0 stands for a7, so position r reads bit 15 - r.
        auto has = [&](int r) { return r < 16 && ((mask >> (reversed ? 15 - r : r)) & 1); };
        if (!has(first)) {
            ++first;
            continue;
        }
        // A run never crosses from d7 to a0. For example, mask 0x0103 prints "d0-d1/a0".
        int last = first;
        while (last + 1 < 16 && (last + 1) / 8 == first / 8 && has(last + 1)) ++last;
        if (!text.empty()) text += "/";
        text += register_name(first);
        if (last > first) text += "-" + register_name(last);
        first = last + 1;
    }
    // An empty mask prints as "0".
    return text.empty() ? "0" : text;
}

// An Immediate in the mode 7 immediate slot has kind Immediate and is printed before the mode
// switch, so only memory and register forms reach the switches below.
std::string operand_text(const Operand& o, bool list_reversed) {
    switch (o.kind) {
        case Operand::None: return "";
        case Operand::Immediate: return "#" + hex(o.value, 1);
        case Operand::RegisterList: return register_list(uint16_t(o.value), list_reversed);
        case Operand::StatusRegister: return "sr";
        case Operand::ConditionCodes: return "ccr";
        case Operand::UserStack: return "usp";
        case Operand::Address: break;
    }
    std::string an = "a" + std::to_string(o.reg);
    switch (o.mode) {
        case 0: return "d" + std::to_string(o.reg);
        case 1: return an;
        case 2: return "(" + an + ")";
        case 3: return "(" + an + ")+";
        case 4: return "-(" + an + ")";
        case 5: return signed_hex(o.displacement) + "(" + an + ")";
        case 6: return signed_hex(o.displacement) + "(" + an + "," + index_text(o.index) + ")";
        default: break;
    }
    // Mode 7 by register: 0 is absolute short, showing only the low 16 bits, so $FFFF8000 prints
    // "$8000.w". 1 is absolute long, 2 is PC-relative with its resolved address, and anything else
    // is PC-indexed.
    switch (o.reg) {
        case 0: return hex(o.value & 0xFFFF, 4) + ".w";
        case 1: return hex(o.value, 6);
        case 2: return hex(o.value, 6) + "(pc)";
        default: return hex(o.value, 6) + "(pc," + index_text(o.index) + ")";
    }
}

}  // namespace

std::string disassemble_m68k(const Instruction& in) {
    // Opcodes with no decoded form are printed as the raw opcode word.
    if (group_of(in.op) == Group::NotRun) return "dc.w " + hex(in.opcode, 4);
    std::string name = mnemonic(in.op);
    switch (in.op) {
        case Op::Bcc:
        case Op::Scc:
        case Op::Dbcc: name += kConditions[in.condition]; break;
        default: break;
    }
    // Branches carry no source operand, so their resolved target takes the source's place below.
    bool branch = in.op == Op::Bcc || in.op == Op::Bra || in.op == Op::Bsr;
    if (branch) name += in.size == 0 ? ".s" : ".w";
    else if (in.size >= 0 && in.op != Op::Moveq && in.op != Op::Lea && in.op != Op::Pea && in.op != Op::Dbcc &&
             in.op != Op::Scc && in.op != Op::Exg && in.op != Op::MoveUsp)
        name += kSizeSuffix[int(in.size)];

    std::string operands;
    // Only a MOVEM that stores through -(An) uses the reversed mask order.
    bool reversed = in.op == Op::Movem && in.destination.kind == Operand::Address && in.destination.mode == 4;
    std::string source = operand_text(in.source, reversed);
    std::string destination = operand_text(in.destination, reversed);
    // DBcc prints its counter register followed by the resolved branch target.
    if (in.op == Op::Dbcc) destination = hex(in.target, 6);
    if (branch) source = hex(in.target, 6);
    operands = source;
    if (!destination.empty()) operands += (operands.empty() ? "" : ",") + destination;
    return operands.empty() ? name : name + " " + operands;
}

}  // namespace ornast
