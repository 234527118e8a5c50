/*
 * Each pass builds both players' pressed-bits words anew: keys first, then the first two pads'
 * bindings and left sticks, then the menu chord, frame stepping and navigation, each compared with
 * the last pass so only new presses act. mask_ hides the bits held when the menu took over until
 * they are released, so the press that opened or closed the menu never reaches the game.
 */
#include "frontend/live_input.h"

#include <SDL3/SDL_scancode.h>

namespace port {

namespace {

constexpr int kPressed = 16000;  // an axis past this counts as pressed
constexpr uint16_t kUp = 0x008, kDown = 0x004, kLeft = 0x002, kRight = 0x001, kStart = 0x400;
constexpr int kPlayerPads = 2;   // the first two pads play; the others only navigate

int UsedSlots() { return DefaultControls().control_count; }
uint16_t SlotBit(int slot) { return DefaultControls().rows[slot].bit; }

bool PadButton(const PadState& pad, int button) {
    return button >= 0 && button < SDL_GAMEPAD_BUTTON_COUNT && pad.buttons[button];
}

bool PadAxis(const PadState& pad, int axis) {
    return axis >= 0 && axis < SDL_GAMEPAD_AXIS_COUNT && pad.axes[axis] > kPressed;
}

// The left trigger steps frames only while no slot binds it as an axis; once bound, it is only a
// control.
bool TriggerBound(const Bindings& bound) {
    for (int p = 0; p < Bindings::kPlayers; ++p)
        for (const PadBinding& pad : bound.pads[p])
            if (pad.button == -1 && pad.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER) return true;
    return false;
}

uint16_t PadWord(const PadState& pad, const PadBinding* slots) {
    uint16_t word = 0;
    for (int i = 0; i < UsedSlots(); ++i)
        if (PadButton(pad, slots[i].button) || PadAxis(pad, slots[i].axis)) word |= SlotBit(i);
    // The left stick adds directions on top of any binding: x at -20000 sets kLeft, x at -10000
    // sets nothing.
    const int16_t x = pad.axes[SDL_GAMEPAD_AXIS_LEFTX], y = pad.axes[SDL_GAMEPAD_AXIS_LEFTY];
    if (x < -kPressed) word |= kLeft;
    if (x > kPressed) word |= kRight;
    if (y < -kPressed) word |= kUp;
    if (y > kPressed) word |= kDown;
    return word;
}

}  // namespace

bool KeyBound(const Bindings& bound, int scancode) {
    for (int p = 0; p < Bindings::kPlayers; ++p)
        for (int i = 0; i < UsedSlots(); ++i)
            if (bound.keys[p][i] == scancode) return true;
    return false;
}

bool ButtonBound(const Bindings& bound, int button) {
    for (int p = 0; p < Bindings::kPlayers; ++p)
        for (int i = 0; i < UsedSlots(); ++i)
            if (bound.pads[p][i] == PadBinding{button, -1}) return true;
    return false;
}

bool LiveInput::KeyDown(const InputSnapshot& input, int scancode) const {
    // Scancode 0, a slot with no key, is never down, and scancodes past the array read as up.
    return scancode > 0 && scancode < input.key_count && input.keys[scancode];
}

void LiveInput::KeyboardWords(const InputSnapshot& input, const Bindings& bound) {
    // While Alt is held the keys give the game no bits, and service keeps its last value.
    if (input.alt) return;
    for (int p = 0; p < Bindings::kPlayers; ++p)
        for (int i = 0; i < UsedSlots(); ++i)
            if (KeyDown(input, bound.keys[p][i])) words[p] |= SlotBit(i);
    // Return and 9 keep these extra meanings only when no control uses them.
    if (KeyDown(input, SDL_SCANCODE_RETURN) && !KeyBound(bound, SDL_SCANCODE_RETURN)) words[0] |= kStart;
    service = KeyDown(input, SDL_SCANCODE_9) && !KeyBound(bound, SDL_SCANCODE_9);
}

int LiveInput::Navigation(const InputSnapshot& input, uint16_t held) const {
    int flags = 0;
    if ((held & kUp) || KeyDown(input, SDL_SCANCODE_UP)) flags |= MenuNav::Up;
    if ((held & kDown) || KeyDown(input, SDL_SCANCODE_DOWN)) flags |= MenuNav::Down;
    if ((held & kLeft) || KeyDown(input, SDL_SCANCODE_LEFT)) flags |= MenuNav::Left;
    if ((held & kRight) || KeyDown(input, SDL_SCANCODE_RIGHT)) flags |= MenuNav::Right;
    if (KeyDown(input, SDL_SCANCODE_SPACE) || (KeyDown(input, SDL_SCANCODE_RETURN) && !input.alt)) flags |= MenuNav::Confirm;
    if (KeyDown(input, SDL_SCANCODE_BACKSPACE)) flags |= MenuNav::Back;
    static constexpr struct {
        SDL_GamepadButton button;
        int flag;
    } kPadNavigation[] = {
        {SDL_GAMEPAD_BUTTON_DPAD_UP, MenuNav::Up},       {SDL_GAMEPAD_BUTTON_DPAD_DOWN, MenuNav::Down},
        {SDL_GAMEPAD_BUTTON_DPAD_LEFT, MenuNav::Left},   {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, MenuNav::Right},
        {SDL_GAMEPAD_BUTTON_SOUTH, MenuNav::Confirm},     {SDL_GAMEPAD_BUTTON_EAST, MenuNav::Back},
    };
    for (const PadState& pad : input.pads)
        for (const auto& entry : kPadNavigation)
            if (pad.buttons[entry.button]) flags |= entry.flag;
    return flags;
}

void LiveInput::Pass(const InputSnapshot& input, const Bindings& bound, InputTarget& target) {
    words[0] = words[1] = 0;
    KeyboardWords(input, bound);

    const bool trigger_bound = TriggerBound(bound);
    bool step_hold = false, chord = false;
    for (int i = 0; i < kPlayerPads && i < int(input.pads.size()); ++i) {
        const PadState& pad = input.pads[size_t(i)];
        words[i] |= PadWord(pad, bound.pads[i]);
        if (!trigger_bound && PadAxis(pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER)) step_hold = true;
        if (pad.buttons[SDL_GAMEPAD_BUTTON_START] && pad.buttons[SDL_GAMEPAD_BUTTON_BACK]) chord = true;
    }

    // Held trigger while stopped: a frame at once, the next at the 28th pass, then every 4th.
    if (step_hold && target.Stopped()) {
        ++step_counter_;
        // The count runs on while the menu is open, but no frame is stepped then.
        if (!target.MenuOpen() && (step_counter_ == 1 || (step_counter_ > 24 && step_counter_ % 4 == 0)))
            target.StepFrame();
    } else {
        step_counter_ = 0;
    }

    const uint16_t held = words[0] | words[1];
    uint16_t new_presses = held & ~held_before_;
    // On the pass the chord first closes, the menu toggles and every bit then held is masked and
    // counts as no new press, so Start and Back neither reach the game nor clear a message.
    if (chord && !chord_before_) {
        target.ToggleMenu();
        mask_ = held;
        new_presses = 0;
    }
    held_before_ = held;
    chord_before_ = chord;

    const int navigation = Navigation(input, held);
    const int new_flags = navigation & ~navigation_before_;
    if (target.MenuOpen()) {
        // Navigation is ignored while the chord is held; an action that closes the menu masks the
        // bits then held, so a confirming button bound to a control does not reach the game.
        if (!chord && new_flags != 0) {
            target.MenuInput(new_flags);
            if (!target.MenuOpen()) mask_ = held;
        } else if (new_presses != 0) {
            target.ClearMenuMessage();
        }
    }
    navigation_before_ = navigation;
    // Only bits still held stay masked, so a released bit reaches the game again when next
    // pressed.
    mask_ &= held;
    words[0] &= ~mask_;
    words[1] &= ~mask_;
}

}  // namespace port
