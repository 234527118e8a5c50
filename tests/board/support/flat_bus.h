#pragma once
#include <cstdint>
#include <vector>

#include "board/m68k_bus.h"

// A flat 16 MiB 68000 memory: every address reads and writes, program space included.
// It records the addresses written (to clean up cheaply) and the interrupt levels acknowledged.
// Reads and fetches come straight from its pages, as the board's memories do; writes go through
// Write8 and Write16, which log them.
class FlatBus : public M68KBus {
public:
    FlatBus() : memory(kSize, 0) {
        for (uint32_t page = 0; page < 256; ++page) {
            read_pages[page] = memory.data() + (page << kPageShift);
            fetch_pages[page] = memory.data() + (page << kPageShift);
        }
    }
    FlatBus(FlatBus const&) = delete;
    FlatBus& operator=(FlatBus const&) = delete;

    uint8_t Read8(uint32_t address) override { return memory[address & kMask]; }
    uint16_t Read16(uint32_t address) override { return Word(address); }
    uint16_t Fetch16(uint32_t address) override { return Word(address); }
    void Write8(uint32_t address, uint8_t value) override {
        writes.push_back(address & kMask);
        memory[address & kMask] = value;
    }
    void Write16(uint32_t address, uint16_t value) override {
        writes.push_back(address & kMask);
        Poke16(address, value);
    }
    void AcknowledgeInterrupt(int level) override { acknowledged.push_back(level); }

    uint16_t Word(uint32_t address) const {
        return uint16_t(memory[address & kMask] << 8 | memory[(address + 1) & kMask]);
    }
    uint32_t Long(uint32_t address) const { return uint32_t(Word(address)) << 16 | Word(address + 2); }
    void Poke16(uint32_t address, uint16_t value) {
        memory[address & kMask] = uint8_t(value >> 8);
        memory[(address + 1) & kMask] = uint8_t(value);
    }
    void Poke32(uint32_t address, uint32_t value) {
        Poke16(address, uint16_t(value >> 16));
        Poke16(address + 2, uint16_t(value));
    }
    // Words from address up, as a program or data.
    void Load(uint32_t address, std::vector<uint16_t> const& words) {
        for (uint16_t w : words) {
            Poke16(address, w);
            address += 2;
        }
    }

    static constexpr uint32_t kSize = 1u << 24;
    static constexpr uint32_t kMask = kSize - 1;
    std::vector<uint8_t> memory;
    std::vector<uint32_t> writes;
    std::vector<int> acknowledged;
};
