/*
 * Computes the 68000 flags of an addition at byte, word or long size and stores C, V, Z and N in
 * one packed write, with X copied from C.
 */
#include "translated/condition_flags.h"

namespace korvex {

uint32_t flags_add(M68K& c, uint32_t a, uint32_t b, int size, bool with_x, bool z_kept) {
    uint32_t mask = kSizeMask[size];
    uint32_t sign = kSizeSign[size];
    // 64 bits wide so that the carry shows in bit 8, 16 or 32.
    uint64_t sum = uint64_t(a & mask) + (b & mask) + (with_x ? c.x : 0);
    uint32_t result = uint32_t(sum) & mask;
    uint32_t carry = uint32_t(sum >> (kSizeBytes[size] * 8)) & 1;
    // Overflow means both operands had the same sign but the result does not: byte 0x7F + 0x01
    // gives 0x80, so V=1 and C=0.
    uint32_t overflow = (~(a ^ b) & (a ^ result) & sign) != 0;
    // With z_kept, Z stays set only if it was already set and this result is zero.
    uint32_t zero = z_kept ? uint32_t(c.z && result == 0) : uint32_t(result == 0);
    store_cvzn(c, carry | overflow << 8 | zero << 16 | uint32_t((result & sign) != 0) << 24);
    c.x = uint8_t(carry);
    return result;
}

}  // namespace korvex
