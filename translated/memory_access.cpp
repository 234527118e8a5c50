#include "translated/memory_access.h"

namespace korvex {

uint8_t read8(M68K& c, uint32_t address) { return load8(c, address); }

uint16_t read16(M68K& c, uint32_t address) { return load16(c, address); }

uint32_t read32(M68K& c, uint32_t address) {
    uint32_t high = load16(c, address);
    return high << 16 | load16(c, address + 2);
}

void write32(M68K& c, uint32_t address, uint32_t value) {
    store16(c, address, value >> 16);
    store16(c, address + 2, value & 0xFFFF);
}

uint8_t fetch8(M68K& c, uint32_t address) {
    uint16_t word = image16(c, address);
    return (address & 1) ? uint8_t(word) : uint8_t(word >> 8);
}

uint32_t fetch32(M68K& c, uint32_t address) {
    uint32_t high = image16(c, address);
    return high << 16 | image16(c, address + 2);
}

}  // namespace korvex
