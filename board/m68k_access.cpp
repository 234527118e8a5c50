/*
 * Logs writes into the watched address range and reads operands from program space. WatchWrite
 * prints at most kWatchLineBudget lines per process, counted in one counter that every context
 * shares. Fetch builds byte, word and long values out of 16-bit program fetches.
 */
#include <cstdio>

#include "board/m68k.h"

namespace korvex {

namespace {

constexpr uint32_t kByteMask = 0xFFFFFF;
constexpr uint32_t kWordMask = 0xFFFFFE;
constexpr uint32_t kWatchLineBudget = 2000;

// Shared by every context of the process.
uint32_t watch_lines = 0;

}  // namespace

void M68K::WatchWrite(uint32_t address, int size, uint32_t value) const {
    if (watch_low > watch_high) return;
    uint32_t a = address & kByteMask;
    uint32_t bytes = kSizeBytes[size];
    // A write covers bytes a to a+bytes-1 and is skipped only if it misses the inclusive range.
    // For example, a long write at 0x00FFFE with watch_low 0x010000 ends at 0x010001, so it is
    // reported.
    if (uint64_t(a) + bytes <= watch_low || a > watch_high) return;
    if (watch_lines >= kWatchLineBudget) return;
    ++watch_lines;
    std::fprintf(stderr, "watch: %06X writes %0*X to %06X (cycle %llu)\n", instruction_address & kByteMask,
                 int(bytes * 2), value & kSizeMask[size], a, static_cast<unsigned long long>(cycles));
}

uint32_t M68K::Fetch(uint32_t address, int size) {
    switch (size) {
        case 0: {
            uint16_t word = BusFetch16(address & kWordMask);
            // A byte fetch reads the word that holds it: an even address gives the high byte and
            // an odd address gives the low byte, in 68000 byte order.
            return (address & 1) ? (word & 0xFF) : (word >> 8);
        }
        case 1: return BusFetch16(address & kWordMask);
        default: {
            uint32_t high = BusFetch16(address & kWordMask);
            return high << 16 | BusFetch16((address + 2) & kWordMask);
        }
    }
}

}  // namespace korvex
