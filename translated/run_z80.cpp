/*
 * Advances the Z80 to a cycle target. Each pass first runs one instruction when ei_delay is set,
 * before any interrupt is taken, then takes an interrupt, then ends at the target if halted;
 * otherwise it runs a translated routine, the interpreter's own loop or interpreted instructions
 * up to the next block start, by mode.
 */
#include "translated/run_z80.h"


#include "sound/z80.h"
#include "translated/block_lookup.h"
#include "translated/run_m68k.h"

namespace korvex {

namespace {

// The loop counts the opcode fetch it makes in R.
inline void InterpretOne(Z80& z, bool counted) {
    // R rises by one per opcode this loop fetches itself.
    z.r = uint8_t(z.r + 1);
    z.instruction_cycles = 0;
    z.jumped = 0;
    uint8_t opcode = z.Fetch8();
    z.Execute(opcode, 0);
    if (counted) z.instruction_count += 1;
    z.cycles += z.instruction_cycles;
    if (z.jumped) z.RecordEntry(z.pc);
}

void BlocksStep(Z80& z, const SoundBlockLookup& lookup) {
    do {
        InterpretOne(z, true);
    } while (!z.halted && lookup.covered[z.pc] && lookup.routines[z.pc] == nullptr);
}

}  // namespace

void RunZ80(Z80& z, uint64_t target, uint32_t mode) {
    const SoundBlockLookup& lookup = SoundBlockTable();
    z.cycle_target = target;
    if (mode == kRunCheck) FatalNoCheckBuild(&z, target);
    while (z.cycles < target) {
        if (z.ei_delay) {
            z.ei_delay = 0;
            // Runs before AcceptInterrupt is asked and is left out of instruction_count.
            InterpretOne(z, false);
            continue;
        }
        if (uint32_t taken = z.AcceptInterrupt()) {
            z.cycles += taken;
            z.RecordEntry(z.pc);
            continue;
        }
        if (z.halted) {
            z.cycles = target;
            return;
        }
        if (mode == kRunNative) {
            if (TranslatedSoundRoutine routine = lookup.routines[z.pc]) {
                z.call_depth = 0;
                routine(z);
                z.RecordEntry(z.pc);
            } else {
                BlocksStep(z, lookup);
            }
        } else if (mode == kRunInterp) {
            // Only a jump still flagged when Interpret returns is recorded.
            z.Interpret(target);
            if (z.jumped) z.RecordEntry(z.pc);
        } else {
            BlocksStep(z, lookup);
        }
    }
}
}  // namespace korvex
