#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/ornast/m68k_instruction.h"
#include "tools/ornast/program_image.h"

namespace ornast {

// Entry groups, formed in this order; the order decides which routine holds code that
// several reach.
enum class EntryGroup : uint8_t {
    Subroutine = 1,  // every constant target of JSR and BSR
    Reset = 2,       // the reset vector's start address
    Handler = 3,     // the vectors the board takes: exceptions, interrupts and traps
    Recorded = 4,    // the entries file: places reached by computed transfers
};

struct M68KRoutine {
    uint32_t entry = 0;
    EntryGroup group = EntryGroup::Subroutine;
    std::vector<uint32_t> instructions;  // addresses of the instructions it holds, ascending
    std::vector<uint32_t> block_starts;  // ascending; the entry is one of them
};

struct M68KBlock {
    uint32_t start = 0;
    uint32_t end = 0;  // exclusive
    size_t routine = 0;
};

struct M68KInputs {
    ProgramImage image;
    std::vector<uint32_t> entries;  // the entries file
    std::vector<uint32_t> hooks;    // registry addresses the run loop must get control at
    bool all_flags = false;         // keep the flags no one can read
};

// The program cut into routines and blocks.
struct M68KProgram {
    std::map<uint32_t, Instruction> instructions;  // every instruction some routine holds
    std::vector<M68KRoutine> routines;             // in the order they were formed
    std::map<uint32_t, size_t> holder;             // instruction address -> routine
    std::map<uint32_t, size_t> routine_at;         // entry address -> routine
    std::vector<M68KBlock> blocks;                 // sorted by start
    std::set<uint32_t> hooks;
    std::vector<uint32_t> ignored_entries;          // odd, outside the program or not decodable
    std::map<uint32_t, uint8_t> live_flags;         // flags readable after an instruction; all when missing

    const Instruction& instruction(uint32_t address) const { return instructions.at(address); }
    // The routine that holds the instruction at the address, or -1.
    long holder_of(uint32_t address) const {
        auto found = holder.find(address);
        return found == holder.end() ? -1 : long(found->second);
    }
    bool is_block_start(size_t routine, uint32_t address) const;
    uint8_t live_flags_after(uint32_t address) const {
        auto found = live_flags.find(address);
        return found == live_flags.end() ? kAllFlags : found->second;
    }
};

// Forms the routines group by group and cuts their blocks.
M68KProgram analyse_m68k(const M68KInputs& inputs);

}  // namespace ornast
