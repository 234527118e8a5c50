// The small flag routines that each generated file carries its own copy of, for the routines
// in it that call them. Sums and differences are formed wide enough that the carry or borrow
// out of the size shows in the bit above it; C V Z N are written in one store.
#include <string>

#include "tools/ornast/m68k_emit.h"

namespace ornast {

namespace {

struct FlagRoutine {
    const char* name;
    const char* text;
};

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
};

}  // namespace

const char* m68k_flag_routine_text(const std::string& name) {
    for (const FlagRoutine& routine : kFlagRoutines)
        if (name == routine.name) return routine.text;
    return nullptr;
}

}  // namespace ornast
