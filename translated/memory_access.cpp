/*
 * Out-of-line forms of the inline memory paths for byte, word and long reads, long writes, and
 * program-image byte and long fetches, each forwarding unchanged.
 */
#include "translated/memory_access.h"

namespace korvex {

uint8_t read8(M68K& c, uint32_t address) { return load8(c, address); }

uint16_t read16(M68K& c, uint32_t address) { return load16(c, address); }

uint32_t read32(M68K& c, uint32_t address) { return load32(c, address); }

void write32(M68K& c, uint32_t address, uint32_t value) { store32(c, address, value); }

uint8_t fetch8(M68K& c, uint32_t address) { return image8(c, address); }

uint32_t fetch32(M68K& c, uint32_t address) { return image32(c, address); }

}  // namespace korvex
