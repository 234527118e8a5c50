/*
 * Out-of-line flag routines for the less common instructions: 16-bit carry arithmetic on HL,
 * decimal adjust, accumulator and carry operations, nibble rotates, and one step of the block
 * moves and compares. Each one computes its result, then rebuilds F from the result and operands,
 * keeping only the flags the instruction leaves alone.
 */
#include "sound/z80_flags.h"

#include "sound/z80.h"

namespace korvex {

namespace {

using z80_detail::kKeepSZPV;
using z80_detail::SignZero53;

// Bits 5 and 3 of the block moves and compares: bit 3 from bit 3, bit 5 from bit 1 of n.
uint8_t BlockBits53(unsigned n) { return uint8_t((n & kFlag3) | ((n << 4) & kFlag5)); }

}  // namespace

void Z80::Adc16(uint16_t value) {
    unsigned hl = GetPair(2, 0);
    unsigned sum = hl + value + (f & kFlagC);
    unsigned result = sum & 0xFFFF;
    // S, 5 and 3 come from the high byte, half carry from the high byte's low nibble, and the
    // sign-bit overflow is moved down 13 places onto PV.
    f = uint8_t(((result >> 8) & (kFlagS | kFlags53)) | (result == 0 ? kFlagZ : 0) |
                (((hl ^ value ^ sum) >> 8) & kFlagH) | (((~(hl ^ value) & (hl ^ sum)) & 0x8000) >> 13) |
                ((sum >> 16) & kFlagC));
    SetPair(2, 0, uint16_t(result));
}

void Z80::Sbc16(uint16_t value) {
    unsigned hl = GetPair(2, 0);
    unsigned difference = hl - value - (f & kFlagC);
    unsigned result = difference & 0xFFFF;
    // Same rules as Adc16 with the borrow taken away, plus N.
    f = uint8_t(((result >> 8) & (kFlagS | kFlags53)) | (result == 0 ? kFlagZ : 0) |
                (((hl ^ value ^ difference) >> 8) & kFlagH) | ((((hl ^ value) & (hl ^ difference)) & 0x8000) >> 13) |
                kFlagN | ((difference >> 16) & kFlagC));
    SetPair(2, 0, uint16_t(result));
}

void Z80::Daa() {
    uint8_t correction = 0;
    uint8_t carry = f & kFlagC;
    // After 0x15+0x27, A=0x3C: low nibble 0xC>9 gives 0x06, so A becomes 0x42. The 0x60 correction
    // also sets carry, which then stays set; with N set the correction is subtracted.
    if ((f & kFlagH) || (a & 0x0F) > 9) correction = 0x06;
    if (carry || a > 0x99) {
        correction |= 0x60;
        carry = kFlagC;
    }
    uint8_t result = (f & kFlagN) ? uint8_t(a - correction) : uint8_t(a + correction);
    f = uint8_t(kSignZeroParity[result] | ((a ^ result) & kFlagH) | (f & kFlagN) | carry);
    a = result;
}

void Z80::Cpl() {
    a = uint8_t(~a);
    f = uint8_t((f & (kKeepSZPV | kFlagC)) | (a & kFlags53) | kFlagH | kFlagN);
}

void Z80::Scf() { f = uint8_t((f & kKeepSZPV) | (a & kFlags53) | kFlagC); }

void Z80::Ccf() {
    uint8_t old_carry = f & kFlagC;
    // H takes the old carry, and C flips.
    f = uint8_t((f & kKeepSZPV) | (a & kFlags53) | (old_carry ? kFlagH : 0) | (old_carry ^ kFlagC));
}

void Z80::Neg() {
    uint8_t old = a;
    a = uint8_t(0 - old);
    // PV is set only for 0x80, whose negation is itself; carry is set for any nonzero A.
    f = uint8_t(SignZero53(a) | ((old ^ a) & kFlagH) | (old == 0x80 ? kFlagPV : 0) | kFlagN | (old != 0 ? kFlagC : 0));
}

void Z80::LdAIR(uint8_t value) {
    a = value;
    f = uint8_t((kSignZeroParity[value] & ~kFlagPV) | (iff2 ? kFlagPV : 0) | (f & kFlagC));
}

void Z80::Rrd() {
    uint16_t address = GetPair(2, 0);
    uint8_t memory = Read8(address);
    // A=0x12 and (HL)=0x34 leave memory 0x23 and A=0x14.
    Write8(address, uint8_t((a << 4) | (memory >> 4)));
    a = uint8_t((a & 0xF0) | (memory & 0x0F));
    f = uint8_t(kSignZeroParity[a] | (f & kFlagC));
}

void Z80::Rld() {
    uint16_t address = GetPair(2, 0);
    uint8_t memory = Read8(address);
    // A=0x12 and (HL)=0x34 leave memory 0x42 and A=0x13.
    Write8(address, uint8_t((memory << 4) | (a & 0x0F)));
    a = uint8_t((a & 0xF0) | (memory >> 4));
    f = uint8_t(kSignZeroParity[a] | (f & kFlagC));
}

bool Z80::Ldi(int step, bool repeat) {
    uint16_t hl = GetPair(2, 0), de = GetPair(1, 0);
    uint8_t value = Read8(hl);
    Write8(de, value);
    SetPair(2, 0, uint16_t(hl + step));
    uint16_t count = uint16_t(GetPair(0, 0) - 1);
    SetPair(0, 0, count);
    SetPair(1, 0, uint16_t(de + step));
    // Bits 5 and 3 come from value+A; PV stays set while BC is nonzero. BC=1 stops after one byte,
    // while BC=0 wraps to 0xFFFF and keeps going.
    f = uint8_t((f & (kFlagS | kFlagZ | kFlagC)) | BlockBits53(unsigned(value + a) & 0xFF) |
                (count != 0 ? kFlagPV : 0));
    return repeat && count != 0;
}

bool Z80::Cpi(int step, bool repeat) {
    uint16_t hl = GetPair(2, 0);
    uint8_t value = Read8(hl);
    uint8_t difference = uint8_t(a - value);
    SetPair(2, 0, uint16_t(hl + step));
    uint16_t count = uint16_t(GetPair(0, 0) - 1);
    SetPair(0, 0, count);
    uint8_t half = (a ^ value ^ difference) & kFlagH;
    // With a half borrow, bits 5 and 3 come from the difference minus one. The repeating form
    // stops when BC reaches zero or a match is found.
    uint8_t n = half ? uint8_t(difference - 1) : difference;
    f = uint8_t((f & kFlagC) | (difference & kFlagS) | (difference == 0 ? kFlagZ : 0) | half | BlockBits53(n) |
                kFlagN | (count != 0 ? kFlagPV : 0));
    return repeat && count != 0 && difference != 0;
}

}  // namespace korvex
