/*
 * Advances the 68000 to a cycle target. Each pass takes a pending interrupt, charges any armed
 * idle skip, and stops at the target or, when the processor is stopped, jumps to it. Native mode
 * runs the translated routine at pc, else the registry, else interprets to the next block start;
 * the other modes try the registry, then interpret one instruction or a block's worth. Places
 * reached by interrupts, flagged jumps and routine exits go to RecordEntry.
 */
#include "translated/run_m68k.h"

#include <cstdio>
#include <cstdlib>

#include "board/m68k.h"
#include "translated/block_lookup.h"
#include "translated/rewrite_registry.h"

namespace korvex {

namespace {

// The registry is tested against the translation once, on the first run.
bool start_up_tested = false;

// Every registry address must lie outside translated code, at a place the
// translator was told about, or the translated code would never give it control.
void TestRegistryAgainstTranslation(const BlockLookup& lookup) {
    for (const auto& row : RewriteRows()) {
        uint32_t a = row.address;
        bool known = false;
        // An address the translator was told about may lie inside translated code.
        for (uint64_t i = 0; i < KnownHooks.count; ++i) known = known || KnownHooks.rows[i] == a;
        if (known) continue;
        if (lookup.Routine(a) != nullptr) {
            std::fprintf(stderr,
                         "the hook %s at %06X was added after the game's code was translated: translate it again\n",
                         row.name, a);
            std::exit(1);
        }
        if (lookup.Covered(a)) {
            std::fprintf(stderr, "the hook %s is at %06X, which is not where a block starts\n", row.name, a);
            std::exit(1);
        }
    }
}

inline void InterpretOne(M68K& c) {
    c.instruction_cycles = 0;
    c.jumped = 0;
    uint16_t opcode = c.NextWord();
    c.Execute(opcode);
    c.instruction_count += 1;
    c.cycles += c.instruction_cycles;
    if (c.jumped) c.RecordEntry(c.pc);
}

// Interpreted instructions up to the next block start or the edge of translated code.
void BlocksStep(M68K& c, const BlockLookup& lookup) {
    do {
        InterpretOne(c);
    } while (!c.stopped && lookup.Covered(c.pc) && lookup.Routine(c.pc) == nullptr);
}

bool RegistryHandles(M68K& c) { return !RewriteRegistryEmpty() && RunRewrite(c, c.pc); }

// Charges an armed idle skip against what is left of the target.
void ChargeIdleSkip(M68K& c, uint64_t target) {
    if (!c.idle_armed || c.pc != c.idle_pc || c.a[7] != c.idle_sp) return;
    uint64_t available = target > c.cycles ? target - c.cycles : 0;
    if (c.idle_cycles <= available) {
        c.cycles += c.idle_cycles;
        if (c.idle_byte != 0) c.work_ram[c.idle_byte & 0xFFFF] = 0;
        c.idle_cycles = 0;
        c.idle_byte = 0;
        c.idle_armed = 0;
        return;
    }
    c.idle_cycles -= available;
    if (c.cycles < target) c.cycles = target;
}

}  // namespace

void FatalNoCheckBuild(const void*, uint64_t) {
    std::fprintf(stderr, "this build cannot check translated code (build the check target)\n");
    std::exit(1);
}

void RunM68K(M68K& c, uint64_t target, uint32_t mode) {
    const BlockLookup& lookup = BlockTable();
    c.cycle_limit = target;
    if (!start_up_tested) {
        start_up_tested = true;
        TestRegistryAgainstTranslation(lookup);
    }
    // This build has no check support, so check mode ends the program.
    if (mode == kRunCheck) FatalNoCheckBuild(&c, target);
    for (;;) {
        if (c.CheckInterrupt()) {
            // Accepting an interrupt costs 44 cycles here.
            c.cycles += 44;
            c.RecordEntry(c.pc);
        }
        ChargeIdleSkip(c, target);
        // Put back every pass, since a rewrite that arms an idle skip zeroes it.
        c.cycle_limit = target;
        if (c.cycles >= target) return;
        if (c.stopped) {
            c.cycles = target;
            return;
        }
        if (mode == kRunNative) {
            if (TranslatedRoutine routine = lookup.Routine(c.pc)) {
                c.call_depth = 0;
                routine(c);
                c.RecordEntry(c.pc);
            } else if (!RegistryHandles(c)) {
                BlocksStep(c, lookup);
            }
            continue;
        }
        if (RegistryHandles(c)) continue;
        if (mode == kRunInterp)
            InterpretOne(c);
        else
            BlocksStep(c, lookup);
    }
}
}  // namespace korvex
