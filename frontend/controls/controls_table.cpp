/*
 * Builds the single default controls table from a constant array of twelve rows, each with its
 * settings-file name, label, pressed bit and both players' default key and pad binding;
 * DefaultControls hands out a function-local static that points at that array, so every caller
 * shares one table.
 */
#include "frontend/controls/controls_table.h"

#include <iterator>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

namespace port {

namespace {

// Each default pad binding is a button or an axis, never both: the other part is -1, so
// Button(SDL_GAMEPAD_BUTTON_WEST) gives {WEST, -1} and Axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) gives
// {-1, RIGHT_TRIGGER}.
constexpr PadBinding Button(SDL_GamepadButton button) { return {button, -1}; }
constexpr PadBinding Axis(SDL_GamepadAxis axis) { return {-1, axis}; }

// Player 2 has no default keys; both players' pads have the same buttons.
constexpr ControlRow kRows[] = {
    {"up", "Up", 0x008, {SDL_SCANCODE_UP, 0}, {Button(SDL_GAMEPAD_BUTTON_DPAD_UP), Button(SDL_GAMEPAD_BUTTON_DPAD_UP)}},
    {"down", "Down", 0x004, {SDL_SCANCODE_DOWN, 0},
     {Button(SDL_GAMEPAD_BUTTON_DPAD_DOWN), Button(SDL_GAMEPAD_BUTTON_DPAD_DOWN)}},
    {"left", "Left", 0x002, {SDL_SCANCODE_LEFT, 0},
     {Button(SDL_GAMEPAD_BUTTON_DPAD_LEFT), Button(SDL_GAMEPAD_BUTTON_DPAD_LEFT)}},
    {"right", "Right", 0x001, {SDL_SCANCODE_RIGHT, 0},
     {Button(SDL_GAMEPAD_BUTTON_DPAD_RIGHT), Button(SDL_GAMEPAD_BUTTON_DPAD_RIGHT)}},
    {"lp", "Light punch", 0x010, {SDL_SCANCODE_A, 0}, {Button(SDL_GAMEPAD_BUTTON_WEST), Button(SDL_GAMEPAD_BUTTON_WEST)}},
    {"mp", "Medium punch", 0x020, {SDL_SCANCODE_S, 0},
     {Button(SDL_GAMEPAD_BUTTON_NORTH), Button(SDL_GAMEPAD_BUTTON_NORTH)}},
    {"hp", "Hard punch", 0x040, {SDL_SCANCODE_D, 0},
     {Button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER), Button(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER)}},
    {"lk", "Light kick", 0x080, {SDL_SCANCODE_Z, 0},
     {Button(SDL_GAMEPAD_BUTTON_SOUTH), Button(SDL_GAMEPAD_BUTTON_SOUTH)}},
    {"mk", "Medium kick", 0x100, {SDL_SCANCODE_X, 0}, {Button(SDL_GAMEPAD_BUTTON_EAST), Button(SDL_GAMEPAD_BUTTON_EAST)}},
    {"hk", "Hard kick", 0x200, {SDL_SCANCODE_C, 0},
     {Axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER), Axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER)}},
    {"start", "Start", 0x400, {SDL_SCANCODE_1, 0},
     {Button(SDL_GAMEPAD_BUTTON_START), Button(SDL_GAMEPAD_BUTTON_START)}},
    {"coin", "Coin", 0x800, {SDL_SCANCODE_5, 0}, {Button(SDL_GAMEPAD_BUTTON_BACK), Button(SDL_GAMEPAD_BUTTON_BACK)}},
};

}  // namespace

const ControlsTable& DefaultControls() {
    // The control count comes from the array itself, so a new row raises it with no other edit;
    // the 2 is the player count and matches the two entries of each row's keys and pads.
    static const ControlsTable table = {kRows, int(std::size(kRows)), 2};
    return table;
}

}  // namespace port
