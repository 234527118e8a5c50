#pragma once
#include <cstdint>

namespace port {

// A gamepad binding: an SDL gamepad button, or the left or right trigger axis; -1 where a
// part is not given, so {-1, -1} binds nothing.
struct PadBinding {
    int32_t button = -1;
    int32_t axis = -1;

    bool operator==(const PadBinding&) const = default;
};

// One of a player's controls: its name in the settings file, its name for people, its bit
// in the player's pressed-bits word, and each player's default key and gamepad binding.
struct ControlRow {
    const char* name;
    const char* label;
    uint16_t bit;
    int32_t keys[2];  // SDL scancodes, 0 for none
    PadBinding pads[2];
};

struct ControlsTable {
    const ControlRow* rows;
    int control_count;
    int player_count;
};

// The game's twelve controls for two players, in the order of the binding slots.
const ControlsTable& DefaultControls();

}  // namespace port
