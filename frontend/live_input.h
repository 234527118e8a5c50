#pragma once
#include <cstdint>
#include <vector>

#include <SDL3/SDL_gamepad.h>

#include "frontend/controls/bindings.h"
#include "menu/menu_model.h"

namespace port {

// One open gamepad as it stands in this pass.
struct PadState {
    bool buttons[SDL_GAMEPAD_BUTTON_COUNT] = {};
    int16_t axes[SDL_GAMEPAD_AXIS_COUNT] = {};
};

// The keyboard and the gamepads as they stand in this pass.
struct InputSnapshot {
    const bool* keys = nullptr;  // by SDL scancode
    int key_count = 0;
    bool alt = false;
    std::vector<PadState> pads;  // every open pad, in order of arrival
};

// The menu and the game as the live input drives them.
class InputTarget {
public:
    virtual ~InputTarget() = default;
    virtual bool MenuOpen() const = 0;
    virtual void ToggleMenu() = 0;
    // Hands new navigation flags to the open menu and carries out what it asks.
    virtual void MenuInput(int new_flags) = 0;
    virtual void ClearMenuMessage() = 0;
    virtual bool Stopped() const = 0;
    virtual void StepFrame() = 0;
};

// The live input of the windowed run, pass by pass: both players' pressed-bits words from
// the keyboard and the first two pads, frame stepping on the left trigger, the Start+Back
// chord that opens and closes the menu, and the menu's navigation.
class LiveInput {
public:
    void Pass(const InputSnapshot& input, const Bindings& bound, InputTarget& target);

    // What the game gets: each player's bits, less those held since the menu took them.
    uint16_t words[2] = {};
    // The service key (9, when bound to no control); kept while an Alt key is held.
    bool service = false;

private:
    bool KeyDown(const InputSnapshot& input, int scancode) const;
    void KeyboardWords(const InputSnapshot& input, const Bindings& bound);
    int Navigation(const InputSnapshot& input, uint16_t held) const;

    uint16_t held_before_ = 0;
    int navigation_before_ = 0;
    uint16_t mask_ = 0;
    bool chord_before_ = false;
    int step_counter_ = 0;
};

// True when the key is one of the players' control keys.
bool KeyBound(const Bindings& bound, int scancode);
// True when the button is bound as a button to one of the players' controls.
bool ButtonBound(const Bindings& bound, int button);

}  // namespace port
