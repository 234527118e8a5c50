/*
 * Runs a game routine to completion from native code, mixing rewrites, translated routines and the
 * interpreter until the routine returns. A marker return address is pushed on the 68000 stack, and
 * the loop ends when pc reaches it. The cycle limit is lifted during the call and, with the call
 * depth, put back after it.
 */
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "board/m68k.h"
#include "translated/block_lookup.h"
#include "translated/rewrite_registry.h"

namespace korvex {

namespace {
// Return address pushed for the call; nothing of the board lies there.
constexpr uint32_t kReturnMark = 0xFEDCBA;
constexpr uint64_t kMaxPasses = 50000001;
}  // namespace

void M68K::CallGameRoutine(uint32_t address) {
    const BlockLookup& lookup = BlockTable();
    uint64_t kept_limit = cycle_limit;
    uint32_t kept_depth = call_depth;
    cycle_limit = std::numeric_limits<uint64_t>::max();
    // Pushes kReturnMark as the return address, so the routine's own return pops it into pc and
    // ends the loop.
    a[7] -= 4;
    Write(a[7], 2, kReturnMark);
    pc = address;
    for (uint64_t pass = 0; pc != kReturnMark; ++pass) {
        if (pass == kMaxPasses) {
            std::fprintf(stderr,
                         "the game's routine at %06X, called from native code, did not come back (it must not wait "
                         "for anything)\n",
                         address & 0xFFFFFF);
            std::exit(1);
        }
        // A rewrite registered for this pc takes precedence over translated and interpreted code.
        if (!RewriteRegistryEmpty() && RunRewrite(*this, pc)) continue;
        // Translated routines are used only at game-routine depth 0; otherwise each step is one
        // interpreted instruction.
        TranslatedRoutine routine = GameRoutineDepth() == 0 ? lookup.Routine(pc) : nullptr;
        if (routine != nullptr) {
            // The translated routine starts its native call nesting from zero; the caller's depth
            // comes back after the loop.
            call_depth = 0;
            routine(*this);
            continue;
        }
        instruction_cycles = 0;
        uint16_t opcode = NextWord();
        Execute(opcode);
        cycles += instruction_cycles;
    }
    call_depth = kept_depth;
    cycle_limit = kept_limit;
}

void CallGameRoutine(M68K& context, uint32_t address) { context.CallGameRoutine(address); }

}  // namespace korvex
