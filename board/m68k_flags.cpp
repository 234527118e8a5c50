/*
 * Defines the interpreter's flag arithmetic: subtraction and addition that set X C V N Z, flags
 * for logic results, and the sixteen condition tests.
 */
#include "board/m68k.h"
#include "board/m68k_interpreter.h"

namespace korvex {

uint32_t M68K::SubtractFlags(uint32_t a, uint32_t b, int size, bool with_x, bool z_kept, bool set_x) {
    uint32_t size_mask = kSizeMask[size];
    uint32_t sign = kSizeSign[size];
    // 64 bits wide so that the borrow shows in bit 8, 16 or 32.
    uint64_t difference = uint64_t(a & size_mask) - uint64_t(b & size_mask) - (with_x ? x : 0);
    uint32_t result = uint32_t(difference) & size_mask;
    // The borrow shows as bit 8, 16 or 32 of the wide difference. For example, byte 0x10 - 0x20
    // gives ...FFF0: bit 8 is set, so C is 1 and the result is 0xF0.
    c = uint8_t((difference >> (kSizeBytes[size] * 8)) & 1);
    if (set_x) x = c;
    // V is set when a and b differ in sign and the result's sign differs from a. For example, byte
    // 0x80 - 0x01 = 0x7F sets V.
    v = ((a ^ b) & (a ^ result) & sign) != 0;
    n = (result & sign) != 0;
    // With z_kept, Z can only go from 1 to 0, so a zero test holds across a multi-word chain.
    z = z_kept ? uint8_t(z && result == 0) : uint8_t(result == 0);
    return result;
}

namespace interp {

void SetLogicFlags(M68K& cpu, uint32_t result, int size) {
    result &= kSizeMask[size];
    cpu.n = (result & kSizeSign[size]) != 0;
    cpu.z = result == 0;
    cpu.v = 0;
    cpu.c = 0;
}

uint32_t AddWithFlags(M68K& cpu, uint32_t source, uint32_t destination, int size, bool with_x) {
    uint32_t size_mask = kSizeMask[size];
    uint32_t sign = kSizeSign[size];
    source &= size_mask;
    destination &= size_mask;
    uint64_t sum = uint64_t(source) + destination + (with_x ? cpu.x : 0);
    uint32_t result = uint32_t(sum) & size_mask;
    // C and X both take the carry out of the top bit; sum exceeds size_mask only when such a carry
    // occurs.
    cpu.c = cpu.x = sum > size_mask;
    // V is set when both operands share a sign that the result lacks. For example, word 0x7FFF + 1
    // = 0x8000 sets V.
    cpu.v = ((source ^ result) & (destination ^ result) & sign) != 0;
    cpu.n = (result & sign) != 0;
    cpu.z = with_x ? uint8_t(cpu.z && result == 0) : uint8_t(result == 0);
    return result;
}

bool Condition(M68K const& cpu, int condition) {
    switch (condition & 15) {
        case 0: return true;
        case 1: return false;
        case 2: return !cpu.c && !cpu.z;
        case 3: return cpu.c || cpu.z;
        case 4: return !cpu.c;
        case 5: return cpu.c;
        case 6: return !cpu.z;
        case 7: return cpu.z;
        case 8: return !cpu.v;
        case 9: return cpu.v;
        case 10: return !cpu.n;
        case 11: return cpu.n;
        // Conditions 12 to 15 compare signed values through N and V; conditions 2 and 3 compare
        // unsigned values through C and Z.
        case 12: return cpu.n == cpu.v;
        case 13: return cpu.n != cpu.v;
        case 14: return !cpu.z && cpu.n == cpu.v;
        default: return cpu.z || cpu.n != cpu.v;
    }
}

}  // namespace interp
}  // namespace korvex
