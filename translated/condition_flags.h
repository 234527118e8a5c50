#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "board/m68k.h"

// Condition flags as translated 68000 code writes them: the flag bytes of the context, C V Z N
// together in one 32-bit store where an instruction sets all four.
namespace korvex {

static_assert(std::endian::native == std::endian::little, "C V Z N are stored as one little-endian long");

// C | V << 8 | Z << 16 | N << 24 into the four adjacent bytes.
inline void store_cvzn(M68K& c, uint32_t packed) { std::memcpy(&c.c, &packed, sizeof packed); }

// MOVE, TST, AND, OR, EOR, NOT and the like: N and Z from the value at the size, V and C cleared.
inline void logic_flags8(M68K& c, uint32_t value) {
    store_cvzn(c, uint32_t((value & 0xFF) == 0) << 16 | (value >> 7 & 1) << 24);
}
inline void logic_flags16(M68K& c, uint32_t value) {
    store_cvzn(c, uint32_t((value & 0xFFFF) == 0) << 16 | (value >> 15 & 1) << 24);
}
inline void logic_flags32(M68K& c, uint32_t value) { store_cvzn(c, uint32_t(value == 0) << 16 | (value >> 31) << 24); }

// Addition at a size (0 byte, 1 word, 2 long) of a (destination) and b (source), plus X when
// with_x; Z only cleared when z_kept; X := C. Returns the result masked to the size.
uint32_t flags_add(M68K& c, uint32_t a, uint32_t b, int size, bool with_x, bool z_kept);

}  // namespace korvex
