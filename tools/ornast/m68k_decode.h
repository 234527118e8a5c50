#pragma once
#include <cstdint>
#include <string>

#include "tools/ornast/m68k_instruction.h"
#include "tools/ornast/program_image.h"

namespace ornast {

// Decodes the instruction at `address` the way the board's interpreter reads it: the same
// extension words for every opcode it runs, so lengths agree even for forms the 68000 does not
// allow. False when the address is odd or the instruction does not lie wholly in the image.
bool decode_m68k(const ProgramImage& image, uint32_t address, Instruction& out);

// Motorola-style text of a decoded instruction, for the comments of generated code.
std::string disassemble_m68k(const Instruction& instruction);

}  // namespace ornast
