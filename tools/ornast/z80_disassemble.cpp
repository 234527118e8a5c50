// Zilog-style text for the comments of generated code; the index halves are written IXH, IXL,
// IYH, IYL, and prefixes that change nothing are counted before the instruction.
#include <cstdio>
#include <string>

#include "tools/ornast/z80_decode.h"

namespace ornast {

namespace {

// Tables indexed by y: conditions as JP, CALL and RET cc use them (JR uses y - 4), the ALU ops,
// the CB rotations and the accumulator ops of x = 0, z = 7.
const char* const kConditions[8] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
const char* const kAlu[8] = {"ADD A,", "ADC A,", "SUB ", "SBC A,", "AND ", "XOR ", "OR ", "CP "};
const char* const kRotations[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};
const char* const kAccumulator[8] = {"RLCA", "RRCA", "RLA", "RRA", "DAA", "CPL", "SCF", "CCF"};

// Zilog-style hex with an H suffix and a leading 0 when the first digit is a letter, so 0xFF at 2
// digits gives 0FFH and 0x38 gives 38H.
std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*XH", digits, value);
    return text[0] > '9' ? "0" + std::string(text) : std::string(text);
}

class Text {
public:
    // Holds the instruction by reference, so a Text lives only within disassemble_z80's call.
    explicit Text(const Z80Instruction& in) : in_(in) {}

    // Mode 1 is DD and gives IX; any other value gives IY, and callers reach this only under a
    // prefix.
    std::string index_name() const { return in_.mode == 1 ? "IX" : "IY"; }
    std::string hl() const { return in_.mode ? index_name() : "HL"; }
    std::string memory() const {
        if (!in_.indexed) return "(HL)";
        int d = in_.displacement;
        // Sign and magnitude are written separately: a displacement of -3 gives (IX-03H), and -128
        // gives (IX-80H).
        return "(" + index_name() + (d < 0 ? "-" : "+") + hex(uint32_t(d < 0 ? -d : d), 2) + ")";
    }
    // Register by index; under a prefix H and L are the index halves unless `plain`.
    std::string reg(int index, bool plain = false) const {
        static const char* const kNames[8] = {"B", "C", "D", "E", "H", "L", "", "A"};
        // Index 6 is the memory operand, so kNames[6] is never returned.
        if (index == 6) return memory();
        if (!plain && in_.mode && (index == 4 || index == 5)) return index_name() + (index == 4 ? "H" : "L");
        return kNames[index];
    }
    std::string pair(int p, bool af) const {
        if (p == 2) return hl();
        if (p == 3) return af ? "AF" : "SP";
        return p == 0 ? "BC" : "DE";
    }
    std::string n() const { return hex(in_.immediate & 0xFF, 2); }
    std::string nn() const { return hex(in_.immediate, 4); }
    std::string target() const { return hex(in_.target, 4); }

    std::string plain() const {
        int x = in_.x(), y = in_.y(), z = in_.z(), p = in_.p(), q = in_.q();
        // With (IX+d) present, as in DD 66 d, the register side stays plain: LD H,(IX+d).
        bool memory_form = in_.indexed;  // H and L stay themselves beside (IX+d)
        if (x == 1) {
            if (in_.opcode == 0x76) return "HALT";
            return "LD " + reg(y, memory_form) + "," + reg(z, memory_form);
        }
        // Without a memory operand a prefix turns H and L into the index halves, e.g. ADD A,IXH.
        if (x == 2) return kAlu[y] + reg(z);
        if (x == 0) {
            switch (z) {
            case 0: {
                static const char* const kForms[4] = {"NOP", "EX AF,AF'", "DJNZ ", "JR "};
                if (y < 2) return kForms[y];
                // DJNZ and JR show the absolute target that decoding computed, not the
                // displacement.
                if (y < 4) return kForms[y] + target();
                return "JR " + std::string(kConditions[y - 4]) + "," + target();
            }
            // q chooses ADD HL,rr over LD rr,nn; under a prefix HL reads as IX or IY.
            case 1: return q ? "ADD " + hl() + "," + pair(p, false) : "LD " + pair(p, false) + "," + nn();
            case 2: {
                // For y 0 to 3, q picks load or store of A, through BC for y below 2 and DE
                // otherwise.
                static const char* const kIndirect[4] = {"(BC)", "(BC)", "(DE)", "(DE)"};
                if (y < 4) return q ? "LD A," + std::string(kIndirect[y]) : "LD " + std::string(kIndirect[y]) + ",A";
                if (y == 4) return "LD (" + nn() + ")," + hl();
                if (y == 5) return "LD " + hl() + ",(" + nn() + ")";
                return y == 6 ? "LD (" + nn() + "),A" : "LD A,(" + nn() + ")";
            }
            case 3: return (q ? "DEC " : "INC ") + pair(p, false);
            case 4: return "INC " + reg(y);
            case 5: return "DEC " + reg(y);
            case 6: return "LD " + reg(y) + "," + n();
            default: return kAccumulator[y];
            }
        }
        switch (z) {
        case 0: return "RET " + std::string(kConditions[y]);
        case 1: {
            if (q == 0) return "POP " + pair(p, true);
            static const char* const kForms[4] = {"RET", "EXX", "JP ", "LD SP,"};
            // p 2 is JP (HL), which jumps to the value in HL or the index register; p 0 and 1 are
            // RET and EXX.
            return p == 2 ? "JP (" + hl() + ")" : p == 3 ? "LD SP," + hl() : kForms[p];
        }
        case 2: return "JP " + std::string(kConditions[y]) + "," + target();
        case 3: {
            switch (y) {
            case 0: return "JP " + target();
            // The port number is the low byte of the immediate.
            case 2: return "OUT (" + n() + "),A";
            case 3: return "IN A,(" + n() + ")";
            case 4: return "EX (SP)," + hl();
            case 5: return "EX DE,HL";
            case 6: return "DI";
            default: return "EI";
            }
        }
        case 4: return "CALL " + std::string(kConditions[y]) + "," + target();
        case 5: return q == 0 ? "PUSH " + pair(p, true) : "CALL " + target();
        case 6: return kAlu[y] + n();
        // RST shows its target in two digits, e.g. 38H.
        default: return "RST " + hex(in_.target, 2);
        }
    }

    std::string cb() const {
        int x = in_.x(), y = in_.y(), z = in_.z();
        // The operand is (IX+d) when indexed; otherwise reg is asked for plain names, so H and L
        // never read as index halves here.
        std::string operand = in_.indexed ? memory() : reg(z, true);
        std::string text;
        if (x == 0) text = std::string(kRotations[y]) + " " + operand;
        else text = std::string(x == 1 ? "BIT " : x == 2 ? "RES " : "SET ") + std::to_string(y) + "," + operand;
        // Indexed rotates, RES and SET with z other than 6 also store the result in register z,
        // e.g. RLC (IX+02H),B; BIT writes nothing, so it gets no second operand.
        if (in_.indexed && z != 6 && x != 1) text += "," + reg(z, true);  // result also into the register
        return text;
    }

    std::string ed() const {
        int x = in_.x(), y = in_.y(), z = in_.z(), p = in_.p(), q = in_.q();
        // Rows are y - 4 (increment, decrement and their repeating forms); columns are z (load,
        // compare, in, out).
        if (x == 2 && y >= 4 && z <= 3) {
            static const char* const kBlock[4][4] = {{"LDI", "CPI", "INI", "OUTI"},
                                                     {"LDD", "CPD", "IND", "OUTD"},
                                                     {"LDIR", "CPIR", "INIR", "OTIR"},
                                                     {"LDDR", "CPDR", "INDR", "OTDR"}};
            return kBlock[y - 4][z];
        }
        // ED opcodes outside x = 1 and the block group show as NOP with their opcode.
        if (x != 1) return "NOP (ED " + hex(in_.opcode, 2) + ")";
        switch (z) {
        // y 6 names no register: the byte read only sets flags.
        case 0: return y == 6 ? "IN (C)" : "IN " + reg(y, true) + ",(C)";
        case 1: return y == 6 ? "OUT (C),0" : "OUT (C)," + reg(y, true);
        case 2: return (q ? "ADC HL," : "SBC HL,") + pair(p, false);
        case 3: return q ? "LD " + pair(p, false) + ",(" + nn() + ")" : "LD (" + nn() + ")," + pair(p, false);
        case 4: return "NEG";
        case 5: return y == 1 ? "RETI" : "RETN";
        case 6: {
            // y 0, 1, 4 and 5 all give IM 0.
            static const char* const kModes[8] = {"0", "0", "1", "2", "0", "0", "1", "2"};
            return std::string("IM ") + kModes[y];
        }
        default: {
            static const char* const kForms[8] = {"LD I,A", "LD R,A", "LD A,I", "LD A,R", "RRD", "RLD", "NOP", "NOP"};
            return kForms[y];
        }
        }
    }

private:
    const Z80Instruction& in_;
};

}  // namespace

std::string disassemble_z80(const Z80Instruction& in) {
    Text text(in);
    std::string body = in.group == Z80Group::CB ? text.cb() : in.group == Z80Group::ED ? text.ed() : text.plain();
    // Prefixes that the instruction does not use, or all but the last of a run.
    bool uses_index = in.mode != 0 && (body.find("IX") != std::string::npos || body.find("IY") != std::string::npos);
    // Prefixes before ED never count, since decode_ed clears mode: DD ED 44 reads (1 unused
    // prefix) NEG, and DD FD before LD HL,nn uses one prefix and shows one unused.
    int unused = in.prefixes - (uses_index ? 1 : 0);
    if (unused == 0) return body;
    return "(" + std::to_string(unused) + (unused == 1 ? " unused prefix) " : " unused prefixes) ") + body;
}

}  // namespace ornast
