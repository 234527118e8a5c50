#pragma once
#include <cstdint>
#include <vector>

#include <SDL3/SDL_keycode.h>
#include <SDL3/SDL_video.h>

#include "frontend/live_input.h"

namespace port {

class Runner;

// The windowed run's side of the game: the key and gamepad button commands, the menu's
// opening and closing, and the menu's picture (a backdrop made when it opens, and the
// canvas with the menu drawn on it).
class WindowedGame : public InputTarget {
public:
    WindowedGame(Runner& runner, SDL_Window* window) : runner_(runner), window_(window) {}

    void KeyDown(int scancode, bool repeat, SDL_Keymod modifiers);
    void PadButtonDown(int button);

    bool MenuOpen() const override;
    void ToggleMenu() override;
    void MenuInput(int new_flags) override;
    void ClearMenuMessage() override;
    bool Stopped() const override;
    void StepFrame() override;

    // The menu over its backdrop, drawn again only when something on it changed.
    const std::vector<uint32_t>& MenuCanvas();
    int canvas_width = 0;
    int canvas_height = 0;

private:
    void SaveSlot();
    void LoadSlot();
    void RedrawOpenMenu();
    void ToggleFullscreen();

    Runner& runner_;
    SDL_Window* window_;
    std::vector<uint32_t> backdrop_;
    std::vector<uint32_t> canvas_;
    bool redraw_ = false;
};

}  // namespace port
