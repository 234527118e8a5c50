// The data instructions: loads, exchanges, arithmetic and logic, the CB and ED groups. Registers
// are the context's fields, addresses are computed from them once per instruction, and flags
// change only inside the context's support routines.
#include <cstdio>
#include <string>

#include "sound/z80_timing.h"
#include "tools/ornast/z80_emit.h"

namespace ornast {

namespace {

// Indexed by the opcode's 3-bit register field; slot 6 is the memory operand, which callers route
// through kMemory tests and never read from here.
const char* const kRegisters[8] = {"c.b", "c.c", "c.d", "c.e", "c.h", "c.l", "", "c.a"};
constexpr int kMemory = 6;

std::string number(int value) { return std::to_string(value); }
// Mode 1 gives IX, any other value IY; callers pass only nonzero modes.
std::string index_register(int mode) { return mode == 1 ? "c.ix" : "c.iy"; }

// Register by opcode index; under a prefix H and L are the index halves.
std::string get8(int index, int mode) {
    // Under DD, index 4 is the high half: get8(4, 1) gives "uint8_t(c.ix >> 8)".
    if (mode && index == 4) return "uint8_t(" + index_register(mode) + " >> 8)";
    if (mode && index == 5) return "uint8_t(" + index_register(mode) + ")";
    return kRegisters[index];
}

// Writing an index half keeps the other half: setting IXH to v gives "c.ix = uint16_t((c.ix &
// 0x00FF) | (v) << 8);".
std::string set8(int index, int mode, const std::string& value) {
    std::string x = index_register(mode);
    if (mode && index == 4) return x + " = uint16_t((" + x + " & 0x00FF) | (" + value + ") << 8);";
    if (mode && index == 5) return x + " = uint16_t((" + x + " & 0xFF00) | (" + value + "));";
    return std::string(kRegisters[index]) + " = " + value + ";";
}

std::string pair(const char* high, const char* low) {
    return std::string("uint16_t(c.") + high + " << 8 | c." + low + ")";
}

// The memory operand's address: HL, or IX/IY plus the displacement, modulo 65536.
std::string operand_address(const Z80Instruction& in) {
    if (!in.indexed) return pair("h", "l");
    int d = in.displacement;
    if (d == 0) return index_register(in.mode);
    char offset[8];
    // The magnitude is printed and the sign picks the operator: d = -3 gives "uint16_t(c.iy -
    // 0x03)", and the cast wraps the sum to 16 bits.
    std::snprintf(offset, sizeof offset, "0x%02X", d < 0 ? -d : d);
    return "uint16_t(" + index_register(in.mode) + (d < 0 ? " - " : " + ") + offset + ")";
}

std::string byte_constant(const Z80Instruction& in) {
    char text[8];
    // Only the low byte of the immediate is used for 8-bit constants.
    std::snprintf(text, sizeof text, "0x%02X", in.immediate & 0xFF);
    return text;
}

// Read, change and write back one byte; `change` names the read byte "c.Read8(at)".
std::string read_modify_write(const std::string& address, const std::string& change) {
    // The address is evaluated once into `at`, so the read and the write hit the same byte.
    return "{ uint16_t at = " + address + "; c.Write8(at, " + change + "); }";
}

std::string plain_operation(const Z80Instruction& in) {
    // x, y, z, p, q are the opcode's bit fields from the Z80Instruction accessors.
    int x = in.x(), y = in.y(), z = in.z(), p = in.p(), q = in.q(), mode = in.mode;
    std::string nn = z80_hex(in.immediate);
    std::string address = operand_address(in);
    // LD r,r'. When one side is memory, the register side is taken with mode 0, so under a prefix
    // it names H or L, not an index half.
    if (x == 1) {
        if (z == kMemory) return set8(y, 0, "c.Read8(" + address + ")");
        if (y == kMemory) return "c.Write8(" + address + ", " + get8(z, 0) + ");";
        return set8(y, mode, get8(z, mode));
    }
    // y selects the ALU operation that Alu8 applies to A and the operand.
    if (x == 2) return "c.Alu8(" + number(y) + ", " + (z == kMemory ? "c.Read8(" + address + ")" : get8(z, mode)) + ");";
    if (x == 0) {
        switch (z) {
        // Of the z = 0 forms, only y = 1, EX AF,AF', has an operation here; the others yield
        // empty.
        case 0: return y == 1 ? "c.ExAF();" : "";
        case 1:
            // q = 0 is LD rp,nn; q = 1 is ADD HL,rp, with HL standing for IX or IY under a prefix.
            if (q == 0) return "c.SetPair(" + number(p) + ", " + number(mode) + ", " + nn + ");";
            return "c.Add16(" + number(mode) + ", c.GetPair(" + number(p) + ", " + number(mode) + "));";
        case 2:
            switch (y) {
            case 0: return "c.Write8(" + pair("b", "c") + ", c.a);";
            case 1: return "c.a = c.Read8(" + pair("b", "c") + ");";
            case 2: return "c.Write8(" + pair("d", "e") + ", c.a);";
            case 3: return "c.a = c.Read8(" + pair("d", "e") + ");";
            // LD (nn),HL and LD HL,(nn) follow the mode, so they also serve IX and IY.
            case 4: return "c.Write16(" + nn + ", " + z80_hl_value(mode) + ");";
            case 5: return z80_set_hl(mode, "c.Read16(" + nn + ")");
            case 6: return "c.Write8(" + nn + ", c.a);";
            default: return "c.a = c.Read8(" + nn + ");";
            }
        case 3:
            // INC and DEC rp wrap through uint16_t: 0xFFFF + 1 stores 0.
            return "c.SetPair(" + number(p) + ", " + number(mode) + ", uint16_t(c.GetPair(" + number(p) + ", " +
                   number(mode) + ")" + (q == 0 ? " + 1" : " - 1") + "));";
        case 4:
        case 5: {
            std::string routine = z == 4 ? "c.Inc8(" : "c.Dec8(";
            // INC and DEC of a memory operand read, change and write back the same address.
            if (y == kMemory) return read_modify_write(address, routine + "c.Read8(at))");
            return set8(y, mode, routine + get8(y, mode) + ")");
        }
        case 6:
            if (y == kMemory) return "c.Write8(" + address + ", " + byte_constant(in) + ");";
            return set8(y, mode, byte_constant(in));
        default: {
            // y 0 to 3 are the accumulator rotations given to RotateA; y 4 to 7 pick DAA, CPL, SCF
            // or CCF from kCalls.
            static const char* const kCalls[4] = {"c.Daa();", "c.Cpl();", "c.Scf();", "c.Ccf();"};
            return y < 4 ? "c.RotateA(" + number(y) + ");" : kCalls[y - 4];
        }
        }
    }
    switch (z) {  // x = 3: the forms that go on to the next instruction
    case 1:
        // POP AF splits the popped word: the high byte goes to A and the low byte to F, because p
        // = 3 means AF here rather than SP.
        if (q == 0 && p == 3) return "{ uint16_t v = c.Pop(); c.a = uint8_t(v >> 8); c.f = uint8_t(v); }";
        if (q == 0) return "c.SetPair(" + number(p) + ", " + number(mode) + ", c.Pop());";
        if (p == 1) return "c.Exx();";
        return "c.SetPair(3, 0, " + z80_hl_value(mode) + ");";  // LD SP,HL
    case 3:
        // y = 4 swaps the stack top with HL, IX or IY; y = 5, EX DE,HL, always uses the plain
        // registers whatever the mode.
        if (y == 4)
            return "{ uint16_t stacked = c.Read16(c.sp); c.Write16(c.sp, " + z80_hl_value(mode) + "); " +
                   z80_set_hl(mode, "stacked") + " }";
        if (y == 5) return "{ uint8_t t = c.d; c.d = c.h; c.h = t; t = c.e; c.e = c.l; c.l = t; }";
        return "c.iff1 = 0; c.iff2 = 0;";  // DI
    case 5:
        // PUSH AF packs A as the high byte and F as the low byte, the reverse of the POP AF split.
        if (p == 3) return "c.Push(uint16_t(c.a << 8 | c.f));";
        return "c.Push(c.GetPair(" + number(p) + ", " + number(mode) + "));";
    // The remaining forms are the ALU operations on an immediate byte.
    default: return "c.Alu8(" + number(y) + ", " + byte_constant(in) + ");";
    }
}

// x picks the CB form: 0 rotate or shift (y the kind), 1 BIT, 2 RES, 3 SET, with y as the bit
// number for the last three.
std::string cb_operation(const Z80Instruction& in) {
    int x = in.x(), y = in.y(), z = in.z();
    std::string bit = number(y);
    auto result = [&](const std::string& value) -> std::string {
        char mask[16];
        if (x == 0) return "c.RotShift(" + bit + ", " + value + ")";
        // RES clears and SET sets one bit: for y = 3 the masks are 0xF7 and 0x08.
        std::snprintf(mask, sizeof mask, "0x%02X", x == 2 ? ~(1u << y) & 0xFF : 1u << y);
        return "uint8_t(" + value + (x == 2 ? " & " : " | ") + mask + ")";
    };
    if (in.indexed) {
        std::string at = "uint16_t at = " + operand_address(in) + "; ";
        // The third BitFlags argument is the address's high byte here, H for (HL), and the
        // register itself for a register operand.
        if (x == 1) return "{ " + at + "c.BitFlags(" + bit + ", c.Read8(at), uint8_t(at >> 8)); }";
        std::string copy = z == kMemory ? "" : " " + set8(z, 0, "v");  // the undocumented copy into a register
        // Indexed forms always write the changed byte back to memory; when z names a register, the
        // same value is copied into it too.
        return "{ " + at + "uint8_t v = " + result("c.Read8(at)") + "; c.Write8(at, v);" + copy + " }";
    }
    if (z == kMemory) {
        if (x == 1) return "c.BitFlags(" + bit + ", c.Read8(" + pair("h", "l") + "), c.h);";
        return read_modify_write(pair("h", "l"), result("c.Read8(at)"));
    }
    // z is not 6 here, so kRegisters gives a real register.
    std::string reg = kRegisters[z];
    if (x == 1) return "c.BitFlags(" + bit + ", " + reg + ", " + reg + ");";
    return set8(z, 0, result(reg));
}

std::string ed_operation(const Z80Instruction& in) {
    int x = in.x(), y = in.y(), z = in.z(), p = in.p(), q = in.q();
    if (x == 2) {  // LDI, LDD, CPI, CPD: one step, no repeat
        // An odd y is the decrementing form (LDD, CPD); z = 0 is the load, z = 1 the compare, and
        // false asks for one step only.
        std::string step = (y & 1) ? "-1" : "1";
        return std::string("(void)c.") + (z == 0 ? "Ldi(" : "Cpi(") + step + ", false);";
    }
    if (x != 1) return "";  // no instruction: only R and cycles
    std::string nn = z80_hex(in.immediate);
    switch (z) {
    // A prefix changes nothing under ED, so the pair is always read with mode 0; q = 1 is ADC HL,
    // q = 0 is SBC HL.
    case 2: return std::string(q ? "c.Adc16" : "c.Sbc16") + "(c.GetPair(" + number(p) + ", 0));";
    case 3:
        if (q == 0) return "c.Write16(" + nn + ", c.GetPair(" + number(p) + ", 0));";
        return "c.SetPair(" + number(p) + ", 0, c.Read16(" + nn + "));";
    case 4: return "c.Neg();";
    // The interrupt mode number is looked up by y in kZ80ImByY.
    case 6: return "c.im = " + number(korvex::kZ80ImByY[y]) + ";";
    case 7: {
        // y = 6 and 7 have no operation here.
        static const char* const kForms[8] = {"c.i = c.a;", "c.r = c.a;", "c.LdAIR(c.i);", "c.LdAIR(c.r);",
                                              "c.Rrd();",   "c.Rld();",   "",              ""};
        return kForms[y];
    }
    default: return "";
    }
}

}  // namespace

// Pads to four digits but keeps more when needed: 0x12345 prints as "0x12345".
std::string z80_hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string z80_hl_value(int mode) { return mode ? index_register(mode) : pair("h", "l"); }

std::string z80_set_hl(int mode, const std::string& value) {
    if (mode) return index_register(mode) + " = " + value + ";";
    // For plain HL the value is evaluated once into v and then split into H and L.
    return "{ uint16_t v = " + value + "; c.h = uint8_t(v >> 8); c.l = uint8_t(v); }";
}

std::string z80_condition(int condition) {
    static const char* const kTests[8] = {"!(c.f & 0x40)", "(c.f & 0x40)", "!(c.f & 0x01)", "(c.f & 0x01)",
                                          "!(c.f & 0x04)", "(c.f & 0x04)", "!(c.f & 0x80)", "(c.f & 0x80)"};
    // Indexed in condition-code order NZ Z NC C PO PE P M, testing the F bits 0x40 Z, 0x01 C, 0x04
    // P/V and 0x80 S.
    return kTests[condition & 7];
}

std::string z80_data_operation(const Z80Instruction& in) {
    switch (in.group) {
    case Z80Group::CB: return cb_operation(in);
    case Z80Group::ED: return ed_operation(in);
    default: return plain_operation(in);
    }
}

}  // namespace ornast
