#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/z80.h"
#include "z80_test_bus.h"

namespace z80test {

// The instruction exercisers are CP/M programs: loaded at 0x100, they print through BDOS
// (call 0x0005: C = 2 prints E, C = 9 the text at DE up to '$') and end by jumping to 0.
constexpr uint16_t kGroupTable = 0x013A;
constexpr int kZexGroups = 67;

struct ZexRun {
    bool loaded = false;
    std::string output;
    int ok = 0;
    int errors = 0;
    bool completed = false;
    uint64_t instructions = 0;  // every one the Z80 ran, HALTs at the CP/M entries included
};

inline std::vector<uint8_t> ReadFileBytes(std::string const& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline int CountOccurrences(std::string const& text, std::string const& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// Runs the program with its group table cut down to `groups` (kept in order); empty keeps all.
inline ZexRun RunZex(std::string const& name, std::vector<int> const& groups = {}) {
    ZexRun run;
    std::vector<uint8_t> program = ReadFileBytes(std::string(VTRL_TEST_DATA) + "/z80-zex/" + name + ".com");
    if (program.empty()) return run;
    run.loaded = true;

    // CP/M's entries are HALTs, so that the run loop stops there: the warm boot at 0 and BDOS at
    // 5, whose word at 6 also sets the stack top.
    FlatBus bus;
    bus.Load(0x0100, program);
    bus.Load(0x0000, {0x76});
    bus.Load(0x0005, {0x76, 0x00, 0xF0});
    if (!groups.empty()) {
        std::vector<uint8_t> table(bus.memory.begin() + kGroupTable, bus.memory.begin() + kGroupTable + 2 * kZexGroups);
        uint16_t at = kGroupTable;
        for (int group : groups) {
            bus.memory[at++] = table[2 * group];
            bus.memory[at++] = table[2 * group + 1];
        }
        bus.memory[at] = bus.memory[at + 1] = 0;
    }

    korvex::Z80 z80;
    z80.bus = &bus;
    z80.Reset();
    z80.pc = 0x0100;
    for (;;) {
        if (z80.halted) {
            if (z80.pc != 0x0006) break;
            if (z80.c == 2) run.output += char(z80.e);
            if (z80.c == 9)
                for (uint16_t at = z80.GetPair(1, 0); bus.memory[at] != '$'; ++at) run.output += char(bus.memory[at]);
            z80.halted = 0;
            z80.pc = z80.Pop();
        } else if (z80.ei_delay) {
            Step(z80);  // the instruction after EI, which the run loop leaves to its caller
            ++run.instructions;
        } else {
            z80.Interpret(UINT64_MAX);
        }
    }
    run.instructions += z80.instruction_count;
    run.ok = CountOccurrences(run.output, "  OK");
    run.errors = CountOccurrences(run.output, "ERROR");
    run.completed = run.output.find("Tests complete") != std::string::npos;
    return run;
}

}  // namespace z80test
