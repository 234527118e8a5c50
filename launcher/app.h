#pragma once
#include <SDL3/SDL.h>
#include <imgui.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "launcher/core/chooser_listing.h"
#include "launcher/core/control_bindings.h"
#include "launcher/core/game_process.h"
#include "launcher/core/save_report.h"
#include "launcher/card.h"
#include "launcher/core/game_profile.h"
#include "menu/ini/feature_desc.h"
#include "menu/ini/ini.h"

// The launcher's one application object: its settings files, the chosen ROM set and its
// check, the running game and the state of the pages. Built by the main loop after ImGui is
// set up; drawn once per pass with `frame`.
class App {
  public:
    // Loads both settings files, makes the first-run preset choice, reads the feature list,
    // and checks the stored ROM set or looks for one near the launcher.
    explicit App(SDL_Window* window);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static constexpr int page_count() { return 3; }

    // True while the game runs: the loop only waits for events, the script and screenshots wait.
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

    // Makes `path` the ROM set: stores it in launcher.ini at once and checks it. A path that
    // launcher.ini cannot hold is not taken: the set stays and `refused_set_message` says why.
    void use_game_file(const std::string& path);

    // Opens SDL's open-file dialog; its choice is taken by the next frame. Where the dialog
    // cannot open, the in-app chooser opens instead.
    void choose_rom_set();

    // The in-app chooser: opens at the set's folder (else home, else the working folder).
    void open_file_chooser();
    void list_chooser_folder(const std::filesystem::path& folder);

    // A switch of the profile, in section `video` of launcher.ini.
    bool switch_on(const GameSwitch& entry) const;
    void set_switch(const GameSwitch& entry, bool on);

    // The Play action: saves settings.ini and starts the game; a failure shows in
    // `status_message`.
    void play();

    // Fills `feature_list` from the game program's --list-features, or `feature_list_error`.
    void load_feature_list();

    // Writes every binding into settings.ini and saves it; a change to them is prepared with
    // prepare_settings_change first.
    void save_control_bindings();

    // Stores one binding of `player`'s `control`, the keyboard's or the gamepad's, with the
    // exchange rules for one that is in use, and saves.
    void assign_binding(int player, bool gamepad, int control, int32_t key, port::PadBinding pad);

    // While a binding waits: takes a key, button or trigger for it; true when the event was used.
    bool take_captured_input(const SDL_Event& event);

    const GameProfile* profile;
    SDL_Window* window;
    int page = 0;  // 0 Game, 1 Features, 2 Controllers

    ornast::Ini launcher_ini;
    ornast::Ini settings_ini;
    // How their saves went; a failure shows on the pages that change the file.
    SaveReport launcher_ini_saves;
    SaveReport settings_ini_saves;
    std::filesystem::path data_path;
    std::filesystem::path launcher_path;  // where the search for a set starts

    // Guards what SDL's dialog callback hands over, and the check result.
    std::mutex mutex;
    std::string chosen_path;     // from the dialog, waiting for the next frame
    bool dialog_failed = false;  // the dialog could not open: the in-app chooser takes over

    std::string rom_set_path;
    int check_code = 2;  // 0 usable, 2 not usable or none chosen
    std::string check_message;
    std::string refused_set_message;  // why the last path chosen was not taken

    // Features page.
    std::vector<ornast::FeatureDesc> feature_list;
    std::string feature_list_error;
    char search_text[128] = {};

    GameProcess game;  // the game program, once started
    bool game_was_running = false;
    std::string status_message;  // why the last Play did not start the game

    // Game page.
    std::string steam_message;
    std::optional<bool> steam_present;  // asked once, on the first frame that needs it

    // Controllers page.
    ControlBindings bindings;
    int selected_player = 0;
    int capture_slot = -1;  // the control whose binding waits for input
    bool capture_gamepad = false;
    int test_gamepad = 0;  // row of the gamepad in the test card
    bool gamepad_release_wait = false;
    std::vector<SDL_Gamepad*> opened_gamepads;

    // File chooser.
    std::filesystem::path chooser_folder;
    std::vector<ChooserEntry> chooser_entries;
    bool chooser_open_request = false;
    bool chooser_list_changed = false;

    bool watch_first_gamepad = false;
    bool gamepad_focus_request = false;
    bool first_focus_pending = true;
    ImGuiID first_focus_id = 0;  // where the first gamepad's focus landed; Play takes it over

    // Navigation between the sidebar and the page.
    bool focus_sidebar_request = false;
    bool sidebar_focused = false;
    ImGuiID sidebar_nav_id = 0;
    bool focus_content_request = false;
    bool right_from_sidebar = false;
    ImGuiID left_nav_id = 0;
    bool popup_open = false;

  private:
    void save_launcher_ini();
    void save_settings_ini();
    // Load the file again; one there that cannot be read stands as not saved. One that could
    // not be read before and reads now gives the page what it holds: launcher.ini its set,
    // settings.ini its bindings.
    void load_launcher_ini();
    void load_settings_ini();
    // Before a change to launcher.ini.
    void prepare_launcher_change();
    // use_game_file once launcher.ini is prepared.
    void take_game_file(const std::string& path);
    void choose_stored_set();
    void choose_first_preset();
    void take_dialog_result();
    void notice_game_end();
    void navigate();
    void draw_sidebar(float height);
    void draw_page(float width, float height);
    void draw_game_page(float content_width);
    void draw_rom_set_card(float content_width);
    void draw_switch_cards(float content_width);
    void draw_play(float content_width, bool& play_enabled);
    void draw_steam_card(float content_width, bool play_enabled);
    void draw_file_chooser();
    void draw_features_page(float content_width);
    void draw_preset_choice();
    void draw_feature_groups(float content_width);
    void draw_feature_row(const Card& card, size_t index, int value);
    // Before a change to settings.ini.
    void prepare_settings_change();
    void draw_controllers_page(float content_width);
    void draw_connected_card(float content_width);
    void draw_test_card(float content_width);
    void open_gamepads();
    void draw_binding_card(float content_width);
    void draw_binding_row(const Card& card, int control);

    std::string dialog_location;  // kept alive while SDL's dialog may read it
};
