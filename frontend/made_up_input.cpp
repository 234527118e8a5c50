#include "frontend/made_up_input.h"

#include <algorithm>

namespace port {

namespace {

// Directions by state mod 12: none, left, right, up, down, down-left, down-right,
// up-left, up-right, none, right, left.
constexpr uint16_t kDirections[12] = {0, 2, 1, 8, 4, 6, 5, 10, 9, 0, 1, 2};
constexpr uint16_t kAttackBits = 0x03F0;
constexpr uint16_t kStartBit = 0x0400;
constexpr uint16_t kCoinBit = 0x0800;

// xorshift64 with the shifts 13, 7 and 17.
uint64_t Next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

uint16_t WordFrom(uint64_t x) {
    uint16_t word = kDirections[x % 12];
    word |= uint16_t((x >> 8) & (x >> 16) & kAttackBits);  // a button needs both of its bits
    if ((x >> 32) % 24 == 0) word |= kStartBit;
    if ((x >> 40) % 96 == 0) word |= kCoinBit;
    return word;
}

}  // namespace

void MadeUpInput::Seed(uint64_t seed) {
    state = 0x1234567 + seed * 0x9E3779B97F4A7C15ull;
}

void MadeUpInput::Step(int32_t players) {
    const int32_t count = std::clamp(players, 0, 2);
    for (int32_t p = 0; p < count; ++p) {
        if ((Next(state) & 7) != 0) continue;
        words[p] = WordFrom(Next(state));
    }
}

}  // namespace port
