#include "frontend/run_stats.h"

#include <cstdio>

#include "frontend/runner.h"

namespace port {

void PrintStats(Runner& runner, uint64_t elapsed_ns) {
    korvex::Machine& m = *runner.machine;
    const double seconds = double(elapsed_ns) / 1e9;
    std::fprintf(stderr, "%llu frames in %.2f s: %.0f a second (cpu: %s)\n",
                 static_cast<unsigned long long>(runner.frame_count), seconds, double(runner.frame_count) / seconds,
                 runner.options.cpu.c_str());
    if (runner.options.cpu == "native") {
        std::fprintf(stderr, "sound driver: %llu instructions had no translation\n",
                     static_cast<unsigned long long>(m.z80.instruction_count));
        const double cycles = m.m68k.cycles != 0 ? double(m.m68k.cycles) : 1.0;
        // Those the run loop interpreted where no translated block starts; the few that
        // translated code always hands over (DIVU, STOP and the like) have their translation.
        const uint64_t interpreted = m.m68k.instruction_count;
        std::fprintf(stderr, "%llu instructions had no translation and ran in the interpreter (about %.3f%% of the run)\n",
                     static_cast<unsigned long long>(interpreted), double(interpreted) * 100.0 * 12.0 / cycles);
    }
    if (m.sound_mode == korvex::Machine::kSoundCheck) {
        std::fprintf(stderr, "%llu writes to the sound chip the same from the driver and the Z80\n",
                     static_cast<unsigned long long>(m.compared_chip_writes));
        m.SoundGapsReport();
    }
}

}  // namespace port
