#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "sound/z80.h"

namespace z80test {

struct PortWrite {
    uint16_t port;
    uint8_t value;
    bool operator==(PortWrite const&) const = default;
};

// 64 KiB of flat RAM; port reads come from `in` (0xFF when unset), port writes are recorded.
struct FlatBus : Z80Bus {
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    std::function<uint8_t(uint16_t)> in;
    std::vector<PortWrite> outs;

    // Every page is plain memory, read and written straight by the Z80.
    FlatBus() {
        for (int page = 0; page < 16; ++page) {
            read_pages[page] = memory.data() + (page << kPageShift);
            write_pages[page] = memory.data() + (page << kPageShift);
        }
    }
    FlatBus(FlatBus const&) = delete;
    FlatBus& operator=(FlatBus const&) = delete;

    uint8_t Read(uint16_t address) override { return memory[address]; }
    void Write(uint16_t address, uint8_t value) override { memory[address] = value; }
    uint8_t In(uint16_t port) override { return in ? in(port) : Z80Bus::In(port); }
    void Out(uint16_t port, uint8_t value) override { outs.push_back({port, value}); }
    bool IsBankPort(uint16_t) override { return false; }
    uint8_t Bank() override { return 0; }
    void SetBank(uint8_t) override {}

    void Load(uint16_t address, std::vector<uint8_t> const& bytes) {
        for (uint8_t byte : bytes) memory[address++] = byte;
    }
};

// One pass of the sound run loop's interpreter mode: the instruction after EI runs with the
// delay cleared and no interrupt before it; else a pending interrupt is taken; a halted CPU
// idles; else one instruction runs. Returns the cycles the pass took.
inline uint32_t Step(korvex::Z80& z80) {
    uint64_t before = z80.cycles;
    if (!z80.ei_delay) {
        if (uint32_t taken = z80.AcceptInterrupt()) {
            z80.cycles += taken;
            return taken;
        }
        if (z80.halted) return 0;
    }
    z80.ei_delay = 0;
    z80.r = uint8_t(z80.r + 1);
    z80.instruction_cycles = 0;
    z80.jumped = 0;
    z80.Execute(z80.Fetch8(), 0);
    z80.cycles += z80.instruction_cycles;
    return uint32_t(z80.cycles - before);
}

}  // namespace z80test
