/*
 * Runs the game without the launcher window. play_game loads launcher.ini from the data folder and
 * refuses to start unless the profile's check calls the stored set usable. start_game then makes
 * the saves and logs folders and starts the GameProcess. The calling thread polls running() every
 * 100 ms and returns the exit code.
 */
#include "launcher/core/play_game.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "launcher/core/data_folder.h"
#include "launcher/core/game_arguments.h"
#include "launcher/core/game_profile.h"
#include "menu/ini/ini.h"

namespace fs = std::filesystem;

namespace {

constexpr Uint32 kRunningPollMs = 100;

// Without a display the box cannot be shown: the text then goes to standard error.
void show_message(SDL_MessageBoxFlags kind, const std::string& text) {
    if (!SDL_ShowSimpleMessageBox(kind, kLauncherTitle, text.c_str(), nullptr)) {
        std::fprintf(stderr, "%s: %s\n", kLauncherTitle, text.c_str());
    }
}

}  // namespace

bool start_game(GameProcess& game, const ornast::Ini& launcher_ini, const fs::path& data, std::string& message) {
    std::error_code ignored;
    // Errors are not checked here, and a folder that already exists is no error for
    // create_directories.
    fs::create_directories(data / "saves", ignored);
    fs::create_directories(data / "logs", ignored);
    return game.start(game_program_path(), arguments_for(launcher_ini, data), data, message,
                      data / "logs" / "game.log");
}

int play_game() {
    const fs::path data = data_folder();
    ornast::Ini launcher_ini(data / "launcher.ini");
    launcher_ini.load();
    const GameProfile& profile = game_profile();
    // An empty stored path fails as well, since check_rom_set reports an empty path as missing, so
    // a launcher that was never set up lands here.
    if (profile.check(stored_rom_set(launcher_ini)).code != kSetUsable) {
        show_message(SDL_MESSAGEBOX_INFORMATION, profile.not_set_up_message);
        return 1;
    }
    GameProcess game;
    std::string message;
    if (!start_game(game, launcher_ini, data, message)) {
        show_message(SDL_MESSAGEBOX_ERROR, message);
        return 1;
    }
    while (game.running()) SDL_Delay(kRunningPollMs);
    return game.exit_code();
}
