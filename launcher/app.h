#pragma once
#include <SDL3/SDL.h>
#include <imgui.h>

#include <vector>

#include "launcher/game_process.h"

// The launcher's one application object: the window's pages and what they share. Built by
// the main loop after ImGui is set up; drawn once per pass with `frame`.
class App {
  public:
    explicit App(SDL_Window* window);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static constexpr int page_count() { return 3; }

    // True while the game runs: the loop keeps drawing, the script and screenshots wait.
    bool busy() const;

    // Right after the window is first shown.
    void on_window_shown();

    // Sees every SDL event before ImGui does; true when it consumed the event.
    bool handle_event(const SDL_Event& event);

    // Keyboard and gamepad navigation are off while a binding waits for its input, while
    // a gamepad button taken as a binding is held, and while the game runs.
    bool navigation_paused() const;

    // Draws the whole window; between ImGui::NewFrame and ImGui::Render.
    void frame();

    // Before SDL shuts down: closes the gamepads the pages opened and stops watching the
    // game, so no thread pushes events into a stopped SDL.
    void release_devices();

    SDL_Window* window;
    int page = 0;  // 0 Game, 1 Features, 2 Controllers

    GameProcess game;  // the game program, once started

    // Binding capture (Controllers page).
    int capture_slot = -1;
    bool gamepad_release_wait = false;
    std::vector<SDL_Gamepad*> opened_gamepads;

    bool watch_first_gamepad = false;
    bool gamepad_focus_request = false;

    // Navigation between the sidebar and the page.
    bool focus_sidebar_request = false;
    bool sidebar_focused = false;
    ImGuiID sidebar_nav_id = 0;
    bool focus_content_request = false;
    bool right_from_sidebar = false;
    ImGuiID left_nav_id = 0;
    bool popup_open = false;

  private:
    void draw_sidebar(float height);
    void draw_page(float width, float height);
    void draw_game_page(float content_width);
    void draw_features_page(float content_width);
    void draw_controllers_page(float content_width);
};
