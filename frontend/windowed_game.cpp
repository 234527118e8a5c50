/*
 * Turns the window's key and gamepad presses into runner commands and keeps the menu's picture.
 * Opening the menu copies the current game picture into a backdrop; MenuCanvas then copies the
 * backdrop and draws the menu on it, but only after something marked it for redrawing, so most
 * passes reuse the last canvas. Save and load go through the runner's state files for the menu's
 * current slot.
 */
#include "frontend/windowed_game.h"

#include <cstdio>
#include <string>

#include <SDL3/SDL.h>

#include "frontend/runner.h"

namespace port {

namespace {

// Slots run from 1 to 9; F6 and F7 step through them with wrap-around.
constexpr int kSlots = 9;

}  // namespace

bool WindowedGame::MenuOpen() const { return runner_.menu.open; }

bool WindowedGame::Stopped() const { return runner_.stopped != 0; }

void WindowedGame::StepFrame() { runner_.KeyCommand('o', 0); }

// Opening makes a fresh backdrop from the picture as it is now.
void WindowedGame::ToggleMenu() {
    Menu& menu = runner_.menu;
    if (menu.open) {
        menu.open = false;
        return;
    }
    // The backdrop is taken before the menu opens, so it shows the game and not the menu.
    runner_.MenuBackdrop(backdrop_, canvas_width, canvas_height);
    menu.Open(true);
    redraw_ = true;
}

void WindowedGame::MenuInput(int new_flags) {
    runner_.MenuAction(runner_.menu.HandleInput(new_flags));
    RedrawOpenMenu();
}

void WindowedGame::ClearMenuMessage() {
    runner_.menu.message.clear();
    redraw_ = true;
}

void WindowedGame::RedrawOpenMenu() {
    if (runner_.menu.open) redraw_ = true;
}

const std::vector<uint32_t>& WindowedGame::MenuCanvas() {
    // A backdrop remade at another size also forces a redraw, whatever redraw_ says.
    if (redraw_ || canvas_.size() != backdrop_.size()) {
        canvas_ = backdrop_;
        runner_.menu.Draw(canvas_.data(), canvas_width, canvas_height);
    }
    redraw_ = false;
    return canvas_;
}

void WindowedGame::SaveSlot() {
    std::string message;
    // A failure is only reported on stderr; the game goes on as it was.
    if (!runner_.SaveState(runner_.SlotPath(runner_.menu.slot), message))
        std::fprintf(stderr, "state %d: %s\n", runner_.menu.slot, message.c_str());
}

void WindowedGame::LoadSlot() {
    std::string message;
    if (!runner_.LoadState(runner_.SlotPath(runner_.menu.slot), message))
        std::fprintf(stderr, "state %d: %s\n", runner_.menu.slot, message.c_str());
}

void WindowedGame::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!SDL_SetWindowFullscreen(window_, !full)) std::fprintf(stderr, "SDL_SetWindowFullscreen: %s\n", SDL_GetError());
}

// The first row that matches decides; a key given to a control does only that (but
// Escape and F1 always reach the menu).
void WindowedGame::KeyDown(int scancode, bool repeat, SDL_Keymod modifiers) {
    const bool closed = !runner_.menu.open;
    int32_t& slot = runner_.menu.slot;
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_F1) return ToggleMenu();
    // Tab opens the menu only while no control uses it; a bound Tab belongs to that control.
    if (scancode == SDL_SCANCODE_TAB && !KeyBound(bindings(), scancode)) return ToggleMenu();
    if (KeyBound(bindings(), scancode)) return;
    switch (scancode) {
    case SDL_SCANCODE_F5:
        if (closed) SaveSlot();
        return;
    case SDL_SCANCODE_F9:
        if (closed) LoadSlot();
        return;
    case SDL_SCANCODE_F6:
        // Back one slot: slot 1 gives (1+7)%9+1 = 9, slot 5 gives 4.
        slot = (slot + kSlots - 2) % kSlots + 1;
        return RedrawOpenMenu();
    case SDL_SCANCODE_F7:
        // On one slot: 9 wraps to 1, 3 gives 4.
        slot = slot % kSlots + 1;
        return RedrawOpenMenu();
    case SDL_SCANCODE_P:
        // A held P would toggle on every repeat, so repeats are ignored; a held O keeps stepping
        // frames.
        if (closed && !repeat) runner_.KeyCommand('p', 0);
        return;
    case SDL_SCANCODE_O:
        if (closed) runner_.KeyCommand('o', 0);
        return;
    case SDL_SCANCODE_MINUS:
    case SDL_SCANCODE_EQUALS:
        runner_.KeyCommand(scancode == SDL_SCANCODE_MINUS ? '-' : '=', 0);
        return RedrawOpenMenu();
    case SDL_SCANCODE_BACKSPACE:
    case SDL_SCANCODE_BACKSLASH:
        if (closed && !repeat) runner_.KeyCommand('k', scancode == SDL_SCANCODE_BACKSPACE ? 1 : 2);
        return;
    case SDL_SCANCODE_F2:
        runner_.test_switch_held = !runner_.test_switch_held;
        return RedrawOpenMenu();
    case SDL_SCANCODE_F11:
        return ToggleFullscreen();
    case SDL_SCANCODE_RETURN:
        if (modifiers & SDL_KMOD_ALT) ToggleFullscreen();
        return;
    default:
        return;
    }
}

void WindowedGame::PadButtonDown(int button) {
    // Unlike keys, a bound button reaches no command here, not even the menu buttons.
    if (ButtonBound(bindings(), button)) return;
    const bool closed = !runner_.menu.open;
    switch (button) {
    case SDL_GAMEPAD_BUTTON_GUIDE:
    case SDL_GAMEPAD_BUTTON_LEFT_STICK:
        return ToggleMenu();
    case SDL_GAMEPAD_BUTTON_RIGHT_STICK:
        if (closed) runner_.KeyCommand('p', 0);
        return;
    case SDL_GAMEPAD_BUTTON_LEFT_SHOULDER:
        if (closed) runner_.KeyCommand('k', 1);
        return;
    default:
        return;
    }
}

}  // namespace port
