#pragma once
#include <array>
#include <cstdint>

namespace korvex {

// Bits of the Z80's F register; 0x20 and 0x08 are the undocumented copies of result bits 5 and 3.
constexpr uint8_t kFlagS = 0x80;
constexpr uint8_t kFlagZ = 0x40;
constexpr uint8_t kFlag5 = 0x20;
constexpr uint8_t kFlagH = 0x10;
constexpr uint8_t kFlag3 = 0x08;
constexpr uint8_t kFlagPV = 0x04;
constexpr uint8_t kFlagN = 0x02;
constexpr uint8_t kFlagC = 0x01;
constexpr uint8_t kFlags53 = kFlag5 | kFlag3;

// Sign, zero, bits 5 and 3 and even parity of a result byte in one lookup.
constexpr std::array<uint8_t, 256> MakeSignZeroParityTable() {
    std::array<uint8_t, 256> table{};
    for (int x = 0; x < 256; ++x) {
        int ones = 0;
        for (int bit = 0; bit < 8; ++bit) ones += (x >> bit) & 1;
        table[x] = uint8_t((x & 0xA8) | (x == 0 ? kFlagZ : 0) | ((ones & 1) == 0 ? kFlagPV : 0));
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kSignZeroParity = MakeSignZeroParityTable();

}  // namespace korvex
