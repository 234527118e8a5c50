// Runs a Z80 program twice side by side, through its translated sound routines (native) and
// through the interpreter block by block, with the same random cycle targets and interrupt
// requests, and compares registers, R, cycles, all 64 KiB of memory and a trace of the writes
// with the cycle count each one saw, after every RunZ80 call.
// With --interp-reference the interpreter runs instruction by instruction (interp mode) and
// stops at each target where translated code runs on to a block start: the two are compared
// after the calls that leave both at the same place, and interrupts are requested only there.
// The program sits at 0 in flat RAM whose upper half is random; the byte at 0x8000 picks the
// scenario, 0 to N - 1, each run on its own from reset.
//
// Usage: z80_lockstep PROGRAM.bin SCENARIOS CYCLES [--record FILE] [--all-translated]
//                    [--interp-reference]
//   --record FILE     records the native side's computed-jump targets into FILE (".z80" form)
//   --all-translated  fails unless the native side interpreted nothing but port instructions
//                     (each of which makes one port access) and recorded no place but those
//                     instructions, where translated code leaves for the interpreter
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "sound/z80.h"
#include "tools/ornast/program_image.h"
#include "tools/ornast/z80_decode.h"
#include "translated/entries/entries_file.h"
#include "translated/run_m68k.h"
#include "translated/run_z80.h"

namespace {

constexpr uint16_t kScenarioByte = 0x8000;

struct FlatRam : Z80Bus {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    uint64_t port_accesses = 0;
    const korvex::Z80* cpu = nullptr;
    uint64_t write_trace = 0;  // every write's address, value and the cycle count it saw

    uint8_t Read(uint16_t address) override { return memory[address]; }
    void Write(uint16_t address, uint8_t value) override {
        memory[address] = value;
        write_trace = (write_trace ^ (cpu->cycles << 24 ^ uint64_t(address) << 8 ^ value)) * 0x100000001B3ull;
    }
    uint8_t In(uint16_t port) override {
        ++port_accesses;
        return uint8_t(port * 7 + 1);
    }
    void Out(uint16_t, uint8_t) override { ++port_accesses; }
    bool IsBankPort(uint16_t) override { return false; }
    uint8_t Bank() override { return 0; }
    void SetBank(uint8_t) override {}
};

struct Side {
    FlatRam ram;
    korvex::Z80 z80;
};

struct Field {
    const char* name;
    uint64_t (*get)(const korvex::Z80&);
};

#define FIELD(f) {#f, [](const korvex::Z80& z) { return uint64_t(z.f); }}
const Field kFields[] = {
    FIELD(b),  FIELD(c),  FIELD(d),     FIELD(e),    FIELD(h),      FIELD(l),        FIELD(spare),
    FIELD(a),  FIELD(f),  FIELD(b2),    FIELD(c2),   FIELD(d2),     FIELD(e2),       FIELD(h2),
    FIELD(l2), FIELD(a2), FIELD(f2),    FIELD(ix),   FIELD(iy),     FIELD(sp),       FIELD(pc),
    FIELD(i),  FIELD(r),  FIELD(iff1),  FIELD(iff2), FIELD(halted), FIELD(im),       FIELD(cycles),
    FIELD(irq), FIELD(ei_delay), FIELD(call_depth),
};
#undef FIELD

// Prints what differs; true when nothing does.
bool Agree(const Side& native, const Side& blocks) {
    bool same = true;
    for (const Field& field : kFields) {
        uint64_t x = field.get(native.z80), y = field.get(blocks.z80);
        if (x == y) continue;
        std::printf("  %s: translated %llX, interpreted %llX\n", field.name, (unsigned long long)x,
                    (unsigned long long)y);
        same = false;
    }
    if (native.ram.write_trace != blocks.ram.write_trace) {
        std::printf("  the writes or the cycle counts they saw differ\n");
        same = false;
    }
    for (uint32_t address = 0; address < 0x10000; ++address) {
        if (native.ram.memory[address] == blocks.ram.memory[address]) continue;
        std::printf("  memory from %04X: translated %02X, interpreted %02X\n", address, native.ram.memory[address],
                    blocks.ram.memory[address]);
        same = false;
        break;
    }
    return same;
}

// Mostly short targets, some long ones that let loops and block moves run through.
uint64_t NextStep(std::mt19937_64& random) {
    uint64_t pick = random() % 100;
    if (pick < 70) return 1 + random() % 400;
    if (pick < 95) return 400 + random() % 5000;
    return 5000 + random() % 200000;
}

struct Totals {
    std::vector<uint32_t> recorded;
    bool ok = true;
};

struct Settings {
    bool record = false;
    bool all_translated = false;
    bool interp_reference = false;
};

// Whether every recorded place holds a port instruction.
bool OnlyPortInstructions(const std::vector<uint8_t>& program, const std::vector<uint16_t>& recorded) {
    ornast::ProgramImage image(program);
    for (uint16_t address : recorded) {
        ornast::Z80Instruction in;
        if (!ornast::decode_z80(image, address, in) || in.flow != ornast::Z80Flow::Port) return false;
    }
    return true;
}

void RunScenario(const std::vector<uint8_t>& program, int scenario, uint64_t cycles, const Settings& settings,
                 Totals& totals) {
    std::mt19937_64 random(0x5eed0000u + uint64_t(scenario));
    Side native, blocks;
    for (uint32_t address = 0x8000; address < 0x10000; ++address) native.ram.memory[address] = uint8_t(random());
    std::copy(program.begin(), program.end(), native.ram.memory.begin());
    native.ram.memory[kScenarioByte] = uint8_t(scenario);
    blocks.ram.memory = native.ram.memory;
    for (Side* side : {&native, &blocks}) {
        side->z80.bus = &side->ram;
        side->ram.cpu = &side->z80;
        side->z80.Reset();
    }
    native.z80.record_entries = settings.record || settings.all_translated;
    const uint32_t reference_mode = settings.interp_reference ? korvex::kRunInterp : korvex::kRunBlocks;

    uint64_t target = 0, calls = 0, compared = 0;
    bool together = true;
    while (target < cycles) {
        target += NextStep(random);
        if (random() % 5 == 0 && together) native.z80.irq = blocks.z80.irq = 1;
        korvex::RunZ80(native.z80, target, korvex::kRunNative);
        korvex::RunZ80(blocks.z80, target, reference_mode);
        ++calls;
        together = native.z80.pc == blocks.z80.pc && native.z80.cycles == blocks.z80.cycles;
        if (settings.interp_reference && !together && native.z80.cycles > blocks.z80.cycles) continue;
        ++compared;
        if (!Agree(native, blocks)) {
            std::printf("scenario %d: the runs part after call %llu (target %llu)\n", scenario,
                        (unsigned long long)calls, (unsigned long long)target);
            totals.ok = false;
            return;
        }
    }
    const korvex::Z80& z = native.z80;
    std::printf("scenario %d: %llu of %llu calls agree over %llu cycles; %llu instructions had no translation, "
                "%llu port accesses, %zu places recorded\n",
                scenario, (unsigned long long)compared, (unsigned long long)calls, (unsigned long long)z.cycles,
                (unsigned long long)z.instruction_count, (unsigned long long)native.ram.port_accesses,
                z.recorded.size());
    if (compared * 20 < calls) {
        std::printf("scenario %d: too few calls ended where both runs could be compared\n", scenario);
        totals.ok = false;
    }
    if (settings.all_translated &&
        (z.instruction_count != native.ram.port_accesses || !OnlyPortInstructions(program, z.recorded))) {
        std::printf("scenario %d: code ran outside the translation\n", scenario);
        totals.ok = false;
    }
    totals.recorded.insert(totals.recorded.end(), z.recorded.begin(), z.recorded.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: z80_lockstep PROGRAM.bin SCENARIOS CYCLES [--record FILE] [--all-translated] "
                             "[--interp-reference]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (program.empty() || program.size() > 0x8000) {
        std::fprintf(stderr, "z80_lockstep: %s is no program of 1 to 32768 bytes\n", argv[1]);
        return 2;
    }
    int scenarios = std::atoi(argv[2]);
    uint64_t cycles = std::strtoull(argv[3], nullptr, 10);
    std::string record_path;
    Settings settings;
    for (int i = 4; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--record" && i + 1 < argc) record_path = argv[++i];
        else if (word == "--all-translated") settings.all_translated = true;
        else if (word == "--interp-reference") settings.interp_reference = true;
        else {
            std::fprintf(stderr, "z80_lockstep: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    settings.record = !record_path.empty();
    Totals totals;
    for (int scenario = 0; scenario < scenarios; ++scenario)
        RunScenario(program, scenario, cycles, settings, totals);
    if (!record_path.empty()) korvex::MergeEntriesFile(record_path, totals.recorded, 4);
    return totals.ok ? 0 : 1;
}
