#include "launcher/app.h"

App::App(SDL_Window* window) : window(window) {}

bool App::busy() const { return game.running(); }

void App::on_window_shown() {
    watch_first_gamepad = true;
    gamepad_focus_request = SDL_HasGamepad();
}

bool App::handle_event(const SDL_Event&) { return false; }

bool App::navigation_paused() const { return capture_slot >= 0 || gamepad_release_wait || busy(); }

void App::release_devices() {
    for (SDL_Gamepad* gamepad : opened_gamepads) SDL_CloseGamepad(gamepad);
    opened_gamepads.clear();
    game.stop_watching();
}
