#pragma once
#include <cstdint>

#include "board/m68k.h"

// Memory as translated 68000 code reaches it: work RAM and, for reads, the program directly
// through the context's pointers, every other address through the bus. Program-space reads
// (PC-relative operands) take the program image instead of the program and never test work RAM.
// Addresses are formed in 32 bits and reduced here: AND 0xFFFFFF for a byte, AND 0xFFFFFE for a
// word. A long is two word accesses, the high word first, each tested on its own.
namespace korvex {

inline constexpr uint32_t kWorkRamBelow = 0xFEFFFF;  // reduced addresses above it are work RAM

inline uint16_t big_endian_word(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// The written-out paths: generated code may use these inline or call the accessors below.
inline uint8_t load8(M68K& c, uint32_t address) {
    uint32_t b = address & 0xFFFFFF;
    if (b > kWorkRamBelow) return c.work_ram[address & 0xFFFF];
    if (b < c.program_size) return c.program[b];
    return c.bus->Read8(b);
}

inline uint16_t load16(M68K& c, uint32_t address) {
    uint32_t w = address & 0xFFFFFE;
    if (w > kWorkRamBelow) return big_endian_word(c.work_ram + (address & 0xFFFE));
    if (w < c.program_size) return big_endian_word(c.program + w);
    return c.bus->Read16(w);
}

inline void store8(M68K& c, uint32_t address, uint32_t value) {
    uint32_t b = address & 0xFFFFFF;
    if (b > kWorkRamBelow) {
        c.work_ram[address & 0xFFFF] = uint8_t(value);
        return;
    }
    c.bus->Write8(b, uint8_t(value));
}

inline void store16(M68K& c, uint32_t address, uint32_t value) {
    uint32_t w = address & 0xFFFFFE;
    if (w > kWorkRamBelow) {
        uint8_t* p = c.work_ram + (address & 0xFFFE);
        p[0] = uint8_t(value >> 8);
        p[1] = uint8_t(value);
        return;
    }
    c.bus->Write16(w, uint16_t(value));
}

// Program space: the image below the program size, else the bus's program-space fetch.
inline uint16_t image16(M68K& c, uint32_t address) {
    uint32_t p = address & 0xFFFFFE;
    if (p < c.program_size) return big_endian_word(c.program_image + p);
    return c.bus->Fetch16(p);
}

// A long is two word accesses, the high word first, each tested on its own.
inline uint32_t load32(M68K& c, uint32_t address) {
    uint32_t high = load16(c, address);
    return high << 16 | load16(c, address + 2);
}

inline void store32(M68K& c, uint32_t address, uint32_t value) {
    store16(c, address, value >> 16);
    store16(c, address + 2, value & 0xFFFF);
}

inline uint8_t image8(M68K& c, uint32_t address) {
    uint16_t word = image16(c, address);
    return (address & 1) ? uint8_t(word) : uint8_t(word >> 8);
}

inline uint32_t image32(M68K& c, uint32_t address) {
    uint32_t high = image16(c, address);
    return high << 16 | image16(c, address + 2);
}

// The shared accessors.
uint8_t read8(M68K& c, uint32_t address);
uint16_t read16(M68K& c, uint32_t address);
uint32_t read32(M68K& c, uint32_t address);
void write32(M68K& c, uint32_t address, uint32_t value);
uint8_t fetch8(M68K& c, uint32_t address);
uint32_t fetch32(M68K& c, uint32_t address);

}  // namespace korvex
