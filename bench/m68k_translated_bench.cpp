// Translated against interpreted 68000 code on the compiled test program (sorting, CRC and
// arithmetic, busy every cycle): whole board frames per second in each mode, and the 68000
// alone, run through the run loop in line-sized slices with an interrupt raised whenever the
// program stops to wait for one, so that it always has work.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "board/machine.h"
#include "translated/run_m68k.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kFrames = 600;
constexpr uint64_t kCyclesAlone = 2'000'000'000;  // about two emulated minutes
constexpr uint64_t kSlice = 1024;                // one line
constexpr double kFrameSeconds = 262.0 * 512.0 / 8'000'000.0;

std::unique_ptr<korvex::Machine> Board(const korvex::RomSet& rom, uint32_t mode) {
    auto machine = std::make_unique<korvex::Machine>(rom);
    machine->m68k_run_mode = mode;
    machine->z80_run_mode = korvex::kRunInterp;  // the same sound side in both runs
    return machine;
}

double FramesPerSecond(const korvex::RomSet& rom, uint32_t mode) {
    auto machine = Board(rom, mode);
    auto start = Clock::now();
    for (uint64_t i = 0; i < kFrames; ++i) {
        machine->RunFrame();
        machine->samples.clear();
    }
    return double(kFrames) / std::chrono::duration<double>(Clock::now() - start).count();
}

// Emulated 68000 cycles per second of host time.
double CyclesPerSecond(const korvex::RomSet& rom, uint32_t mode) {
    auto machine = Board(rom, mode);
    korvex::M68K& cpu = machine->m68k;
    const uint64_t end = cpu.cycles + kCyclesAlone;
    auto start = Clock::now();
    while (cpu.cycles < end) {
        if (cpu.stopped) cpu.pending_level = 2;
        korvex::RunM68K(cpu, cpu.cycles + kSlice, mode);
    }
    return double(kCyclesAlone) / std::chrono::duration<double>(Clock::now() - start).count();
}

// The native rate of the copy built with every flag, or 0 when it cannot be run.
double AllFlagsCyclesPerSecond() {
#ifdef VTRL_ALL_FLAGS_BENCH
    FILE* child = popen("'" VTRL_ALL_FLAGS_BENCH "' --native-alone", "r");
    if (!child) return 0;
    double rate = 0;
    if (std::fscanf(child, "%lf", &rate) != 1) rate = 0;
    return pclose(child) == 0 ? rate : 0;
#else
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    korvex::RomSet rom;
    std::ifstream in(VTRL_COMPUTE_BIN, std::ios::binary);
    rom.program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (rom.program.empty()) {
        std::fprintf(stderr, "m68k_translated_bench: cannot read %s\n", VTRL_COMPUTE_BIN);
        return 1;
    }
    rom.program_image = rom.program;
    if (argc == 2 && std::string(argv[1]) == "--native-alone") {
        std::printf("%.0f\n", CyclesPerSecond(rom, korvex::kRunNative));
        return 0;
    }

    const double interp_frames = FramesPerSecond(rom, korvex::kRunInterp);
    const double native_frames = FramesPerSecond(rom, korvex::kRunNative);
    std::printf("whole frames: interp %.0f/s (%.1f times real time), native %.0f/s (%.1f times): native %.2f times interp\n",
                interp_frames, interp_frames * kFrameSeconds, native_frames, native_frames * kFrameSeconds,
                native_frames / interp_frames);
    const double interp_cycles = CyclesPerSecond(rom, korvex::kRunInterp);
    const double native_cycles = CyclesPerSecond(rom, korvex::kRunNative);
    std::printf("68000 alone: interp %.0f MHz, native %.0f MHz: native %.2f times interp\n", interp_cycles / 1e6,
                native_cycles / 1e6, native_cycles / interp_cycles);
    if (const double all_flags = AllFlagsCyclesPerSecond(); all_flags > 0)
        std::printf("68000 alone, native with every flag computed: %.0f MHz: leaving dead flags out makes it %.2f times faster\n",
                    all_flags / 1e6, native_cycles / all_flags);
    return 0;
}
