#pragma once
#include <cstdint>
#include <string>

#include "tools/ornast/program_image.h"
#include "tools/ornast/z80_instruction.h"

namespace ornast {

// Decodes the Z80 instruction at `address` the way the interpreter reads it: a run of DD and FD
// prefixes with the last one deciding, then the opcode and its operands, with the interpreter's
// cycle and refresh counts. False when the instruction does not lie wholly in the image.
bool decode_z80(const ProgramImage& image, uint16_t address, Z80Instruction& out);

// Zilog-style text of a decoded instruction, for the comments of generated code.
std::string disassemble_z80(const Z80Instruction& instruction);

}  // namespace ornast
