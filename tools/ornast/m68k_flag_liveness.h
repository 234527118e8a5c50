#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "tools/ornast/m68k_analyse.h"

namespace ornast {

// What an instruction does with the condition flags (FlagBit sets): the ones it may read and
// the ones it sets on every path through it.
struct FlagUse {
    uint8_t reads = kAllFlags;
    uint8_t sets = 0;
};
FlagUse flag_use(const Instruction& in);

// The flags that a later reader may see after each instruction, by address: within a block,
// walked back from its end, where all five are live, as they are before every instruction
// that can leave the straight line (a branch, a call, an exit) or that `written_out` says is
// handed to the interpreter. A flag that the rest of the block sets again before reading it is
// dead. Instructions missing from the map have every flag live.
using WrittenOut = std::function<bool(size_t routine, const Instruction& in)>;
std::map<uint32_t, uint8_t> live_flags(const M68KProgram& program, const WrittenOut& written_out);

}  // namespace ornast
