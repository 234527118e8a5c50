#pragma once
#include <cstdint>

#include "sound/sound_driver_state.h"

namespace korvex {

// The pan request of a sound command (bytes 6-12): how the sound is placed and moved.
struct PanCommand {
    uint8_t kind = 0;       // byte 6: 1-2 back and forth, 3-6 glides, 7 glide over two voices; others fixed
    uint8_t requested = 0;  // byte 7 as given: above 16 starts a swing leftwards
    uint8_t position = 0;   // 0-32
    uint8_t width = 0;      // 0-32
    uint8_t low = 0, high = 0;
    uint16_t speed = 0, second_speed = 0;

    static PanCommand From(SoundCommand command);
    void Apply(PanBlock& pan) const;
    // Kind 7 also plays the sound on the next voice or slot, gliding the other way.
    bool Spreads() const { return kind == 7; }
    void ApplyToCopy(PanBlock& pan) const;
};

}  // namespace korvex
