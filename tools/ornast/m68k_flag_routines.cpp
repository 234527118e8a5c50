// The small flag routines that each generated file carries its own copy of, for the routines
// in it that call them. Sums and differences are formed wide enough that the carry or borrow
// out of the size shows in the bit above it; C V Z N are written in one store.
#include <string>

#include "tools/ornast/m68k_emit.h"

namespace ornast {

namespace {

// Pairs a routine's name with its whole C++ definition as text. Each routine packs C at bit 0, V
// at bit 8, Z at bit 16 and N at bit 24 into one store_cvzn argument, or sets the flags one by
// one. Example with flags_add8, a = 0x80 and b = 0x80: sum = 0x100, r = 0, carry = 1, and V = 1
// because both inputs share a sign that the result lost. Z = 1, N = 0, and X is set to the carry.
struct FlagRoutine {
    // Matched with == by m68k_flag_routine_text, and each one equals the function name inside its
    // own text.
    const char* name;
    // One definition with no trailing newline. static inline gives it internal linkage, so every
    // generated file can hold its own copy without the copies clashing when linked. Example of the
    // wide arithmetic: rotate_extended_by_count puts X above the operand, so byte 0x01 with X = 1
    // rotated left by 1 gives t = 0x101 and then 0x003, leaving r = 0x03 and X = C = 0.
    const char* text;
};

// flags_addx32 can add X as a carry in, and with keep_z it leaves Z set only when Z was already
// set and the result is zero. The sub routines write X only when set_x is true, and flags_cmp32
// never writes X. With a count of 0, the shift and rotate routines clear C and V and leave X,
// except rotate through X, which copies X into C. ASL overflow tests the count + 1 highest bits:
// byte 0x40 shifted left by 1 gives high = 0xC0 and v & high = 0x40, which is neither 0 nor 0xC0,
// so V = 1.
constexpr FlagRoutine kFlagRoutines[] = {
    {"flags_add8",
     "static inline uint32_t flags_add8(M68K& c, uint32_t a, uint32_t b) {\n"
     "    uint32_t sum = (a & 0xFF) + (b & 0xFF);\n"
     "    uint32_t r = sum & 0xFF, carry = sum >> 8;\n"
     "    uint32_t v = (~(a ^ b) & (a ^ r)) >> 7 & 1;\n"
     "    store_cvzn(c, carry | v << 8 | uint32_t(r == 0) << 16 | (r >> 7) << 24);\n"
     "    c.x = uint8_t(carry);\n"
     "    return r;\n"
     "}"},
    {"flags_add16",
     "static inline uint32_t flags_add16(M68K& c, uint32_t a, uint32_t b) {\n"
     "    uint32_t sum = (a & 0xFFFF) + (b & 0xFFFF);\n"
     "    uint32_t r = sum & 0xFFFF, carry = sum >> 16;\n"
     "    uint32_t v = (~(a ^ b) & (a ^ r)) >> 15 & 1;\n"
     "    store_cvzn(c, carry | v << 8 | uint32_t(r == 0) << 16 | (r >> 15) << 24);\n"
     "    c.x = uint8_t(carry);\n"
     "    return r;\n"
     "}"},
    {"flags_add32",
     "static inline uint32_t flags_add32(M68K& c, uint32_t a, uint32_t b) {\n"
     "    uint64_t sum = uint64_t(a) + b;\n"
     "    uint32_t r = uint32_t(sum), carry = uint32_t(sum >> 32);\n"
     "    uint32_t v = (~(a ^ b) & (a ^ r)) >> 31;\n"
     "    store_cvzn(c, carry | v << 8 | uint32_t(r == 0) << 16 | (r >> 31) << 24);\n"
     "    c.x = uint8_t(carry);\n"
     "    return r;\n"
     "}"},
    {"flags_add_sized",
     "static inline uint32_t flags_add_sized(M68K& c, uint32_t a, uint32_t b, int size) {\n"
     "    uint32_t mask = kSizeMask[size], sign = kSizeSign[size];\n"
     "    uint64_t sum = uint64_t(a & mask) + (b & mask);\n"
     "    uint32_t r = uint32_t(sum) & mask, carry = uint32_t(sum >> (kSizeBytes[size] * 8)) & 1;\n"
     "    uint32_t v = (~(a ^ b) & (a ^ r) & sign) != 0;\n"
     "    store_cvzn(c, carry | v << 8 | uint32_t(r == 0) << 16 | uint32_t((r & sign) != 0) << 24);\n"
     "    c.x = uint8_t(carry);\n"
     "    return r;\n"
     "}"},
    {"flags_addx32",
     "static inline uint32_t flags_addx32(M68K& c, uint32_t a, uint32_t b, bool with_x, bool keep_z) {\n"
     "    uint64_t sum = uint64_t(a) + b + (with_x ? c.x : 0);\n"
     "    uint32_t r = uint32_t(sum), carry = uint32_t(sum >> 32);\n"
     "    uint32_t v = (~(a ^ b) & (a ^ r)) >> 31;\n"
     "    uint32_t z = keep_z ? uint32_t(c.z && r == 0) : uint32_t(r == 0);\n"
     "    store_cvzn(c, carry | v << 8 | z << 16 | (r >> 31) << 24);\n"
     "    c.x = uint8_t(carry);\n"
     "    return r;\n"
     "}"},
    {"flags_sub8",
     "static inline uint32_t flags_sub8(M68K& c, uint32_t a, uint32_t b, bool set_x) {\n"
     "    uint32_t d = (a & 0xFF) - (b & 0xFF);\n"
     "    uint32_t r = d & 0xFF, borrow = d >> 8 & 1;\n"
     "    uint32_t v = ((a ^ b) & (a ^ r)) >> 7 & 1;\n"
     "    store_cvzn(c, borrow | v << 8 | uint32_t(r == 0) << 16 | (r >> 7) << 24);\n"
     "    if (set_x) c.x = uint8_t(borrow);\n"
     "    return r;\n"
     "}"},
    {"flags_sub16",
     "static inline uint32_t flags_sub16(M68K& c, uint32_t a, uint32_t b, bool set_x) {\n"
     "    uint32_t d = (a & 0xFFFF) - (b & 0xFFFF);\n"
     "    uint32_t r = d & 0xFFFF, borrow = d >> 16 & 1;\n"
     "    uint32_t v = ((a ^ b) & (a ^ r)) >> 15 & 1;\n"
     "    store_cvzn(c, borrow | v << 8 | uint32_t(r == 0) << 16 | (r >> 15) << 24);\n"
     "    if (set_x) c.x = uint8_t(borrow);\n"
     "    return r;\n"
     "}"},
    {"flags_sub_sized",
     "static inline uint32_t flags_sub_sized(M68K& c, uint32_t a, uint32_t b, int size, bool set_x) {\n"
     "    uint32_t mask = kSizeMask[size], sign = kSizeSign[size];\n"
     "    uint64_t d = uint64_t(a & mask) - (b & mask);\n"
     "    uint32_t r = uint32_t(d) & mask, borrow = uint32_t(d >> (kSizeBytes[size] * 8)) & 1;\n"
     "    uint32_t v = ((a ^ b) & (a ^ r) & sign) != 0;\n"
     "    store_cvzn(c, borrow | v << 8 | uint32_t(r == 0) << 16 | uint32_t((r & sign) != 0) << 24);\n"
     "    if (set_x) c.x = uint8_t(borrow);\n"
     "    return r;\n"
     "}"},
    {"flags_cmp32",
     "static inline void flags_cmp32(M68K& c, uint32_t a, uint32_t b) {\n"
     "    uint32_t r = a - b, borrow = a < b;\n"
     "    uint32_t v = ((a ^ b) & (a ^ r)) >> 31;\n"
     "    store_cvzn(c, borrow | v << 8 | uint32_t(r == 0) << 16 | (r >> 31) << 24);\n"
     "}"},
    // Shifts and rotates of the low byte, word or long of a value by a count of 0-63, with the
    // interpreter's flags: C the last bit out (0 for a count of 0, X for the rotates through X),
    // X the same except for ROL, ROR and a count of 0; V only for ASL, set when the sign bit
    // changed at any step. Each is the closed form of the one-bit-at-a-time rule.
    {"shift_by_count",
     "static inline uint32_t shift_by_count(M68K& c, bool left, uint32_t value, uint32_t count, int size) {\n"
     "    const uint32_t mask = kSizeMask[size], top = kSizeBytes[size] * 8 - 1;\n"
     "    const uint64_t v = value & mask;\n"
     "    if (count == 0) {\n"
     "        store_cvzn(c, uint32_t(v == 0) << 16 | uint32_t(v >> top) << 24);\n"
     "        return uint32_t(v);\n"
     "    }\n"
     "    uint32_t out = uint32_t(left ? (v << (count - 1)) >> top : v >> (count - 1)) & 1;\n"
     "    uint32_t r = uint32_t(left ? v << count : v >> count) & mask;\n"
     "    store_cvzn(c, out | uint32_t(r == 0) << 16 | (r >> top) << 24);\n"
     "    c.x = uint8_t(out);\n"
     "    return r;\n"
     "}"},
    {"arithmetic_shift_by_count",
     "static inline uint32_t arithmetic_shift_by_count(M68K& c, bool left, uint32_t value, uint32_t count, int size) {\n"
     "    const uint32_t mask = kSizeMask[size], bits = kSizeBytes[size] * 8, top = bits - 1;\n"
     "    const uint64_t v = value & mask;\n"
     "    if (count == 0) {\n"
     "        store_cvzn(c, uint32_t(v == 0) << 16 | uint32_t(v >> top) << 24);\n"
     "        return uint32_t(v);\n"
     "    }\n"
     "    uint32_t out, r, overflow = 0;\n"
     "    if (left) {\n"
     "        out = uint32_t((v << (count - 1)) >> top) & 1;\n"
     "        r = uint32_t(v << count) & mask;\n"
     "        if (count >= bits) {\n"
     "            overflow = v != 0;\n"
     "        } else {  // the count + 1 highest bits not all equal\n"
     "            const uint64_t high = ((uint64_t(2) << count) - 1) << (top - count);\n"
     "            overflow = (v & high) != 0 && (v & high) != high;\n"
     "        }\n"
     "    } else {\n"
     "        const int64_t s = int64_t(v << (64 - bits)) >> (64 - bits);\n"
     "        out = uint32_t(s >> (count - 1)) & 1;\n"
     "        r = uint32_t(s >> count) & mask;\n"
     "    }\n"
     "    store_cvzn(c, out | overflow << 8 | uint32_t(r == 0) << 16 | (r >> top) << 24);\n"
     "    c.x = uint8_t(out);\n"
     "    return r;\n"
     "}"},
    {"rotate_by_count",
     "static inline uint32_t rotate_by_count(M68K& c, bool left, uint32_t value, uint32_t count, int size) {\n"
     "    const uint32_t mask = kSizeMask[size], bits = kSizeBytes[size] * 8, top = bits - 1;\n"
     "    const uint32_t v = value & mask, k = count % bits;\n"
     "    const uint32_t r = k == 0 ? v : (left ? v << k | v >> (bits - k) : v >> k | v << (bits - k)) & mask;\n"
     "    const uint32_t out = count == 0 ? 0 : left ? r & 1 : r >> top;\n"
     "    store_cvzn(c, out | uint32_t(r == 0) << 16 | (r >> top) << 24);\n"
     "    return r;\n"
     "}"},
    {"rotate_extended_by_count",
     "static inline uint32_t rotate_extended_by_count(M68K& c, bool left, uint32_t value, uint32_t count, int size) {\n"
     "    const uint32_t mask = kSizeMask[size], bits = kSizeBytes[size] * 8, top = bits - 1;\n"
     "    const uint64_t all = (uint64_t(2) << bits) - 1;  // the operand with X above it\n"
     "    const uint32_t k = count % (bits + 1);\n"
     "    uint64_t t = uint64_t(c.x) << bits | (value & mask);\n"
     "    if (k != 0) t = (left ? t << k | t >> (bits + 1 - k) : t >> k | t << (bits + 1 - k)) & all;\n"
     "    const uint32_t r = uint32_t(t) & mask, extend = uint32_t(t >> bits) & 1;\n"
     "    store_cvzn(c, extend | uint32_t(r == 0) << 16 | (r >> top) << 24);\n"
     "    c.x = uint8_t(extend);\n"
     "    return r;\n"
     "}"},
    // ABCD (add set) and SBCD of two bytes with X; NBCD is SBCD from 0. Z only cleared, V kept.
    {"bcd_add_sub",
     "static inline uint32_t bcd_add_sub(M68K& c, bool add, uint32_t source, uint32_t destination) {\n"
     "    const int s = int(source & 0xFF), d = int(destination & 0xFF), x = c.x;\n"
     "    int r;\n"
     "    bool carry;\n"
     "    if (add) {\n"
     "        r = d + s + x;\n"
     "        if ((d & 0xF) + (s & 0xF) + x > 9) r += 6;\n"
     "        carry = r > 0x99;\n"
     "        if (carry) r += 0x60;\n"
     "    } else {\n"
     "        r = d - s - x;\n"
     "        if ((d & 0xF) - (s & 0xF) < x) r -= 6;\n"
     "        carry = r < 0;\n"
     "        if (carry) r -= 0x60;\n"
     "    }\n"
     "    const uint32_t result = uint32_t(r) & 0xFF;\n"
     "    c.c = c.x = uint8_t(carry);\n"
     "    if (result != 0) c.z = 0;\n"
     "    c.n = uint8_t(result >> 7);\n"
     "    return result;\n"
     "}"},
};

}  // namespace

// Returns the named routine's definition as a pointer into the constant table, so the text stays
// valid for the whole run. An unknown name gives nullptr, which a caller has to check before using
// the text.
const char* m68k_flag_routine_text(const std::string& name) {
    // A linear search in table order, where the first row whose name equals the argument wins.
    for (const FlagRoutine& routine : kFlagRoutines)
        if (name == routine.name) return routine.text;
    // Reached only when no row matches, an empty name included.
    return nullptr;
}

}  // namespace ornast
