#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "tools/ornast/chunk_writer.h"
#include "tools/ornast/z80_analyse.h"

namespace ornast {

std::string z80_routine_name(uint16_t entry);

// One routine's function: a switch over its block starts, a budget test at each, and every
// instruction commented with its address and text. `hand_offs` counts the port instructions
// it leaves to the interpreter.
ChunkItem emit_z80_routine(const Z80Program& program, size_t routine, size_t& hand_offs);

// Where the code of one instruction goes, with what it may refer to in its routine.
class Z80Code {
public:
    Z80Code(const Z80Program& program, size_t routine, std::set<std::string>& calls, std::set<uint16_t>& labels)
        : program_(program), routine_(routine), calls_(calls), labels_(labels) {}

    void line(const std::string& text) { text_ += text + "\n"; }
    const std::string& text() const { return text_; }

    // Going on at the address: a jump to the routine's block there, else an exit with PC set.
    std::string transfer(uint16_t address);
    // The function of the routine entered at the address when a native call can run it there
    // (its entry is one of its block starts), else empty.
    std::string callee(uint16_t entry);

    bool falls_through = true;

private:
    const Z80Program& program_;
    size_t routine_;
    std::set<std::string>& calls_;
    std::set<uint16_t>& labels_;
    std::string text_;
};

// The instruction's whole code: R first, then the operation, then its cycles on every path.
void emit_z80_instruction(const Z80Instruction& in, Z80Code& code);

// Pieces shared by the data and control generators.
std::string z80_hex(uint32_t value);                   // 0x1234
std::string z80_hl_value(int mode);                    // HL, IX or IY as a 16-bit value
std::string z80_set_hl(int mode, const std::string& value);  // statement storing into it
std::string z80_condition(int condition);              // tested on F
// The operation of an instruction that goes on to the next one (no R, no cycles).
std::string z80_data_operation(const Z80Instruction& in);
// The control forms: R, operation, cycles and the transfer.
void emit_z80_control(const Z80Instruction& in, Z80Code& code);

}  // namespace ornast
