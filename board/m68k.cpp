#include "board/m68k.h"

#include <cstddef>

#include "board/state_stream.h"

namespace korvex {

// Translated code stores C V Z N as one 32-bit value and the reset clears all eight flag bytes.
static_assert(offsetof(M68K, v) == offsetof(M68K, c) + 1 && offsetof(M68K, z) == offsetof(M68K, c) + 2 &&
                  offsetof(M68K, n) == offsetof(M68K, c) + 3 && offsetof(M68K, x) == offsetof(M68K, c) + 4 &&
                  offsetof(M68K, s) == offsetof(M68K, c) + 5 && offsetof(M68K, t) == offsetof(M68K, c) + 6 &&
                  offsetof(M68K, mask) == offsetof(M68K, c) + 7,
              "the flag bytes must be adjacent");

uint16_t PackStatusRegister(uint8_t c, uint8_t v, uint8_t z, uint8_t n, uint8_t x, uint8_t s, uint8_t t,
                            uint8_t mask) {
    return uint16_t((c & 1) | (v & 1) << 1 | (z & 1) << 2 | (n & 1) << 3 | (x & 1) << 4 | (mask & 7) << 8 |
                    (s & 1) << 13 | (t & 1) << 15);
}

void M68K::SetConditionCodes(uint16_t value) {
    c = value & 1;
    v = (value >> 1) & 1;
    z = (value >> 2) & 1;
    n = (value >> 3) & 1;
    x = (value >> 4) & 1;
}

void M68K::SetStatusRegister(uint16_t value) {
    value &= kStatusRegisterBits;
    SetConditionCodes(value);
    mask = (value >> 8) & 7;
    t = (value >> 15) & 1;
    uint8_t new_s = (value >> 13) & 1;
    if (new_s != s) {
        s = new_s;
        uint32_t sp = a[7];
        a[7] = other_sp;
        other_sp = sp;
    }
}

void M68K::Reset(bool clear_registers) {
    if (clear_registers) {
        pending_level = 0;
        for (auto& r : d) r = 0;
        for (auto& r : a) r = 0;
    }
    a[7] = (uint32_t(bus->Fetch16(0)) << 16) | bus->Fetch16(2);
    other_sp = 0;
    pc = (uint32_t(bus->Fetch16(4)) << 16) | bus->Fetch16(6);
    stopped = 0;
    call_depth = 0;
    c = v = z = n = x = t = 0;
    s = 1;
    mask = 7;
}

void M68K::Serialize(StateStream& stream) {
    // A load stops at its first failure: after a wrong tag or a cut the bytes that follow are
    // not this record's, so every later field keeps its value.
    auto field = [&stream](auto& value) {
        if (stream.Saving() || stream.Ok()) stream.Value(value);
    };
    if (stream.Ok()) stream.Tag(MakeTag('M', '6', '8', 'K'));
    for (auto& r : d) field(r);
    for (auto& r : a) field(r);
    field(other_sp);
    field(pc);
    for (uint8_t* flag : {&c, &v, &z, &n, &x, &s, &t, &mask, &stopped, &pending_level}) field(*flag);
    field(cycles);
    field(idle_cycles);
    field(idle_pc);
    field(idle_sp);
    field(idle_byte);
    field(idle_armed);
}

}  // namespace korvex
