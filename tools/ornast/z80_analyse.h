#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "tools/ornast/program_image.h"
#include "tools/ornast/z80_instruction.h"

namespace ornast {

// The Z80 translates only its fixed program area; the bank window and RAM lie above it.
constexpr uint32_t kZ80ProgramArea = 0x8000;

struct Z80Inputs {
    ProgramImage image;             // the sound program from address 0
    std::vector<uint32_t> entries;  // the ".z80" entries file
};

struct Z80Routine {
    uint16_t entry = 0;
    std::vector<uint16_t> instructions;  // ascending
    std::vector<uint16_t> block_starts;  // ascending
};

struct Z80Block {
    uint16_t start = 0;
    uint16_t end = 0;  // exclusive
    size_t routine = 0;
};

// The sound program cut into routines, in ascending order of entry, and their blocks.
struct Z80Program {
    std::map<uint16_t, Z80Instruction> instructions;  // every instruction some routine holds
    std::vector<Z80Routine> routines;
    std::map<uint16_t, size_t> holder;      // instruction address -> routine
    std::map<uint16_t, size_t> routine_at;  // entry -> routine
    std::vector<Z80Block> blocks;           // sorted by start
    std::vector<uint32_t> ignored_entries;  // entries-file addresses with no whole instruction below 0x8000

    const Z80Instruction& instruction(uint16_t address) const { return instructions.at(address); }
    long holder_of(uint16_t address) const {
        auto found = holder.find(address);
        return found == holder.end() ? -1 : long(found->second);
    }
    bool is_block_start(size_t routine, uint16_t address) const;
    // The routine whose entry is the address, or -1.
    long routine_entered_at(uint16_t address) const {
        auto found = routine_at.find(address);
        return found == routine_at.end() ? -1 : long(found->second);
    }
};

// Routine entries: 0x0000, 0x0038, every CALL and RST target, and the entries-file addresses
// that no lower routine's code holds. Routines are formed in ascending order of entry, so code
// that several reach belongs to the lowest. Block starts: entries, jump targets, return
// addresses, the instruction after EI, HALT or a port instruction, repeating block
// instructions, held entries-file addresses, and places another routine falls into. Port
// instructions belong to no block: the interpreter runs them.
Z80Program analyse_z80(const Z80Inputs& inputs);

}  // namespace ornast
