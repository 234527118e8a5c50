#pragma once
#include <cstdint>

#include "menu/play_aid_state.h"

namespace port {

// The game's own places in its 68000 work RAM that the play aids read and write. Player 2's
// places lie kPlayerStride above player 1's.
constexpr uint32_t kCreditsPlace = 0xFF8076;  // coin credits, byte
constexpr uint32_t kClockPlace = 0xFF8109;    // round clock, byte
constexpr uint32_t kHealthPlace = 0xFF8450;   // health, the word the game reads
constexpr uint32_t kHealthPlace2 = 0xFF8452;  // health, the second copy
constexpr uint32_t kGaugePlace = 0xFF851F;    // POWER gauge, byte
constexpr uint32_t kFacingPlace = 0xFF840A;   // 0 while the player faces left
constexpr uint32_t kPlayerStride = 0x400;
constexpr uint8_t kFullGauge = 0x90;

constexpr uint32_t PlayerPlace(uint32_t place, int player) { return place + uint32_t(player) * kPlayerStride; }

// Big-endian words of work RAM, as the 68000 keeps them.
inline uint16_t ReadRamWord(uint32_t address) {
    const uint8_t* p = work_ram(address);
    return uint16_t(p[0] << 8 | p[1]);
}

inline void WriteRamWord(uint32_t address, uint16_t value) {
    uint8_t* p = work_ram(address);
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}

inline uint16_t Health(int player) { return ReadRamWord(PlayerPlace(kHealthPlace, player)); }

// Both of a player's health words.
inline void HoldHealth(int player, uint16_t value) {
    WriteRamWord(PlayerPlace(kHealthPlace, player), value);
    WriteRamWord(PlayerPlace(kHealthPlace2, player), value);
}

// A fight is on while both players have health left.
inline bool BothStanding() { return Health(0) != 0 && Health(1) != 0; }

}  // namespace port
