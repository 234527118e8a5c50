#include "launcher/app.h"

#include <cstdio>

#include "launcher/core/data_folder.h"
#include "launcher/core/game_arguments.h"
#include "launcher/core/play_game.h"
#include "launcher/core/rom_set_check.h"

namespace fs = std::filesystem;

namespace {

void push_wake_event() {
    SDL_Event event{};
    event.type = SDL_EVENT_USER;
    SDL_PushEvent(&event);
}

// SDL's dialog callback, possibly on another thread: hands the first chosen file to the next
// frame. A null list is an error (no dialog could open); an empty one is a cancel.
void SDLCALL rom_set_dialog_done(void* userdata, const char* const* files, int) {
    App& app = *static_cast<App*>(userdata);
    {
        std::lock_guard<std::mutex> lock(app.mutex);
        if (!files) {
            std::fprintf(stderr, "SDL_ShowOpenFileDialog: %s\n", SDL_GetError());
            app.dialog_failed = true;
        } else if (files[0]) {
            app.chosen_path = files[0];
        }
    }
    push_wake_event();
}

}  // namespace

App::App(SDL_Window* window)
    : profile(&game_profile()),
      window(window),
      launcher_ini(data_folder() / "launcher.ini"),
      settings_ini(data_folder() / "settings.ini"),
      data_path(data_folder()),
      launcher_path(launcher_folder()) {
    load_launcher_ini();
    load_settings_ini();
    choose_first_preset();
    load_feature_list();
    bindings = read_control_bindings(settings_ini.path(), *profile->controls);
    choose_stored_set();
}

// The set launcher.ini names, else one found near the launcher; a set shown before it was read
// is looked for again.
void App::choose_stored_set() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        check_code = kSetNotUsable;
    }
    const std::string stored = stored_rom_set(launcher_ini);
    if (!stored.empty()) take_game_file(stored);
    if (check_code == kSetNotUsable) {
        const std::string found = profile->find(launcher_path);
        if (!found.empty()) take_game_file(found);
    }
}

// A new player starts on the enhanced preset, unless settings.ini already names one.
void App::choose_first_preset() {
    if (!launcher_ini.get("launcher", "preset_chosen").empty()) return;
    if (settings_ini.get("features", "preset").empty()) {
        settings_ini.set("features", "preset", "enhanced");
        save_settings_ini();
    }
    launcher_ini.set("launcher", "preset_chosen", "1");
    save_launcher_ini();
}

void App::save_launcher_ini() { launcher_ini_saves.save(launcher_ini); }

void App::save_settings_ini() { settings_ini_saves.save(settings_ini); }

// A file that could not be read, read again: once it reads, the page shows what it holds, as
// at start-up.
void App::load_launcher_ini() {
    const bool unread = !launcher_ini.read_failure().empty();
    launcher_ini.load();
    launcher_ini_saves.loaded(launcher_ini);
    if (unread && launcher_ini.read_failure().empty()) choose_stored_set();
}

void App::load_settings_ini() {
    const bool unread = !settings_ini.read_failure().empty();
    settings_ini.load();
    settings_ini_saves.loaded(settings_ini);
    if (unread && settings_ini.read_failure().empty())
        bindings = read_control_bindings(settings_ini.path(), *profile->controls);
}

// A file that could not be read is read again before a change to it: one mended meanwhile
// takes the change onto its own lines.
void App::prepare_launcher_change() {
    if (!launcher_ini.read_failure().empty()) load_launcher_ini();
}

// Until a frame has noticed its end: a game that ends at once still pauses the page's
// navigation for one frame, as a longer one does.
bool App::busy() const { return game.running() || game_was_running; }

void App::on_window_shown() {
    watch_first_gamepad = true;
    gamepad_focus_request = SDL_HasGamepad();
}

bool App::handle_event(const SDL_Event& event) {
    if (capture_slot >= 0 && take_captured_input(event)) return true;
    switch (event.type) {
        case SDL_EVENT_GAMEPAD_ADDED:
            // A gamepad there at start, or plugged in right after, shows the focus.
            if (watch_first_gamepad && SDL_GetTicks() < 2000) gamepad_focus_request = true;
            return false;
        case SDL_EVENT_DROP_FILE:
            if (!event.drop.data) return false;
            use_game_file(event.drop.data);
            page = 0;
            return true;
        default:
            return false;
    }
}

bool App::navigation_paused() const { return capture_slot >= 0 || gamepad_release_wait || busy(); }

void App::release_devices() {
    for (SDL_Gamepad* gamepad : opened_gamepads) SDL_CloseGamepad(gamepad);
    opened_gamepads.clear();
    game.stop_watching();
}

void App::use_game_file(const std::string& path) {
    prepare_launcher_change();
    take_game_file(path);
}

void App::take_game_file(const std::string& path) {
    // Absolute, so that --play and the game, which run in other folders, find it too.
    const std::string absolute = absolute_path(path).string();
    // launcher.ini holds a value on one line, and reads it back without the blanks at its ends.
    if (absolute.find_first_of("\r\n") != std::string::npos) {
        refused_set_message =
            "Not taken: a name with a line break can't be stored. Rename it, or choose another.";
        return;
    }
    if (ornast::trim(absolute) != absolute) {
        refused_set_message =
            "Not taken: a name that ends with a space or a tab can't be stored. Rename it, or choose another.";
        return;
    }
    launcher_ini.set("game", profile->ini_key, absolute);
    refused_set_message.clear();
    rom_set_path = absolute;
    save_launcher_ini();
    const CheckResult result = profile->check(absolute);
    std::lock_guard<std::mutex> lock(mutex);
    check_code = result.code;
    check_message = result.message;
}

void App::choose_rom_set() {
    const fs::path parent = fs::path(rom_set_path).parent_path();
    dialog_location = rom_set_path.empty() ? std::string() : parent.string();
    // SDL may read the filter until the dialog ends; the profile lives as long as the process.
    static const SDL_DialogFileFilter filter{profile->file_filter.name.c_str(),
                                             profile->file_filter.pattern.c_str()};
    SDL_ShowOpenFileDialog(rom_set_dialog_done, this, window, &filter, 1,
                           dialog_location.empty() ? nullptr : dialog_location.c_str(), false);
}

bool App::switch_on(const GameSwitch& entry) const { return switch_value(launcher_ini, entry.key); }

void App::set_switch(const GameSwitch& entry, bool on) {
    prepare_launcher_change();
    launcher_ini.set("video", entry.key, on ? "1" : "0");
    save_launcher_ini();
}

void App::play() {
    status_message.clear();
    save_settings_ini();
    // A game that ends before the next frame still counts as a run that ended.
    if (start_game(game, launcher_ini, data_folder(), status_message)) game_was_running = true;
}
