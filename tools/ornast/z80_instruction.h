#pragma once
#include <cstdint>

namespace ornast {

// Where control goes after a Z80 instruction.
enum class Z80Flow : uint8_t {
    Next,      // on to the next instruction
    Jump,      // JP nn, JR e: to the target only
    Branch,    // JP cc, JR cc, DJNZ: to the target or on
    Call,      // CALL nn, CALL cc, RST: the callee, then back at the next instruction
    Return,    // RET, RETI, RETN: where the stack says
    ReturnIf,  // RET cc: where the stack says, or on
    Computed,  // JP (HL), JP (IX), JP (IY)
    Stop,      // EI, HALT: back to the run loop, which goes on at the next instruction
    Repeat,    // LDIR, LDDR, CPIR, CPDR: back to itself until done, then on
    Port,      // port input or output: left to the interpreter
};

// Prefix groups: the byte after the DD/FD run, when it opens a second opcode byte.
enum class Z80Group : uint8_t { Plain, CB, ED };

// One decoded instruction with what its translation needs: operands as constants and the
// interpreter's charges for it.
struct Z80Instruction {
    uint16_t address = 0;
    uint8_t length = 0;
    uint8_t prefixes = 0;  // DD and FD bytes before the opcode; the last one sets the mode
    uint8_t mode = 0;      // 0 HL, 1 IX, 2 IY (0 for ED, where a prefix changes nothing)
    Z80Group group = Z80Group::Plain;
    uint8_t opcode = 0;        // the opcode byte (after CB or ED for those groups)
    bool indexed = false;      // (HL) stands for (IX+d) or (IY+d) here
    int8_t displacement = 0;   // that d
    uint16_t immediate = 0;    // n or nn
    uint16_t target = 0;       // of jumps, calls and RST
    Z80Flow flow = Z80Flow::Next;
    int8_t condition = -1;     // 0-7 NZ Z NC C PO PE P M of a conditional form, -1 none
    uint8_t refresh = 1;       // what R grows by
    uint32_t cycles = 0;       // charge, at the not-taken time for conditional forms
    uint32_t taken_cycles = 0; // charge when taken (jump, call, return) or repeated

    uint16_t next() const { return uint16_t(address + length); }
    int x() const { return opcode >> 6; }
    int y() const { return (opcode >> 3) & 7; }
    int z() const { return opcode & 7; }
    int p() const { return y() >> 1; }
    int q() const { return y() & 1; }
};

// Whether the next instruction can run straight after this one.
inline bool z80_falls_through(Z80Flow flow) {
    return flow == Z80Flow::Next || flow == Z80Flow::Branch || flow == Z80Flow::ReturnIf || flow == Z80Flow::Repeat;
}

}  // namespace ornast
