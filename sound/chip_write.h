#pragma once
#include <cstdint>
#include <functional>

namespace korvex {

// One QSound register write as the board queues and records it.
struct ChipWrite {
    uint8_t reg = 0;
    uint16_t value = 0;
    uint16_t address = 0;  // Z80 program address; 0 for the sound driver's writes
    uint32_t time = 0;     // queued: delay after the previous write; recorded: cycles since the last Z80 event

    bool operator==(const ChipWrite&) const = default;
};

// How the sound driver hands a register write to the board: (register, value, delay in Z80 cycles).
using ChipWriter = std::function<void(uint8_t, uint16_t, uint32_t)>;

}  // namespace korvex
