#include <cstdio>

#include "board/m68k.h"

namespace korvex {

namespace {

constexpr uint32_t kByteMask = 0xFFFFFF;
constexpr uint32_t kWordMask = 0xFFFFFE;
constexpr uint32_t kWatchLineBudget = 2000;

// Shared by every context of the process.
uint32_t watch_lines = 0;

// Reports a write that meets the watched range, before the bus sees it.
void WatchWrite(M68K const& cpu, uint32_t address, int size, uint32_t value) {
    if (cpu.watch_low > cpu.watch_high) return;
    uint32_t a = address & kByteMask;
    uint32_t bytes = kSizeBytes[size];
    if (uint64_t(a) + bytes <= cpu.watch_low || a > cpu.watch_high) return;
    if (watch_lines >= kWatchLineBudget) return;
    ++watch_lines;
    std::fprintf(stderr, "watch: %06X writes %0*X to %06X (cycle %llu)\n", cpu.instruction_address & kByteMask,
                 int(bytes * 2), value & kSizeMask[size], a, static_cast<unsigned long long>(cpu.cycles));
}

}  // namespace

uint32_t M68K::Read(uint32_t address, int size) {
    switch (size) {
        case 0: return bus->Read8(address & kByteMask);
        case 1: return bus->Read16(address & kWordMask);
        default: {
            uint32_t high = bus->Read16(address & kWordMask);
            return high << 16 | bus->Read16((address + 2) & kWordMask);
        }
    }
}

void M68K::Write(uint32_t address, int size, uint32_t value) {
    WatchWrite(*this, address, size, value);
    switch (size) {
        case 0: bus->Write8(address & kByteMask, uint8_t(value)); break;
        case 1: bus->Write16(address & kWordMask, uint16_t(value)); break;
        default:
            bus->Write16(address & kWordMask, uint16_t(value >> 16));
            bus->Write16((address + 2) & kWordMask, uint16_t(value));
            break;
    }
}

uint32_t M68K::Fetch(uint32_t address, int size) {
    switch (size) {
        case 0: {
            uint16_t word = bus->Fetch16(address & kWordMask);
            return (address & 1) ? (word & 0xFF) : (word >> 8);
        }
        case 1: return bus->Fetch16(address & kWordMask);
        default: {
            uint32_t high = bus->Fetch16(address & kWordMask);
            return high << 16 | bus->Fetch16((address + 2) & kWordMask);
        }
    }
}

uint16_t M68K::NextWord() {
    uint16_t word = bus->Fetch16(pc & kWordMask);
    pc += 2;
    return word;
}

uint32_t M68K::NextLong() {
    uint32_t high = NextWord();
    return high << 16 | NextWord();
}

void M68K::Push16(uint16_t word) {
    a[7] -= 2;
    Write(a[7], 1, word);
}

void M68K::Push32(uint32_t value) {
    a[7] -= 4;
    Write(a[7], 2, value);
}

uint16_t M68K::Pop16() {
    uint16_t word = bus->Read16(a[7] & kWordMask);
    a[7] += 2;
    return word;
}

}  // namespace korvex
