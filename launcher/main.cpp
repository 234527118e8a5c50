// vtrl-launcher: the player's front door.
#include <SDL3/SDL.h>

#include "launcher/core/data_folder.h"
#include "launcher/core/launcher_options.h"
#include "launcher/launcher_window.h"
#include "launcher/core/play_game.h"

namespace {

constexpr const char kLauncherVersion[] = "0.1";
constexpr const char kLauncherIdentifier[] = "org.vantorel.launcher";

}  // namespace

int main(int argc, char** argv) {
    const LauncherOptions options = read_launcher_options(argc, argv);
    SDL_SetAppMetadata(kLauncherTitle, kLauncherVersion, kLauncherIdentifier);
    if (options.play) {
        const int status = play_game();
        SDL_Quit();
        return status;
    }
    return run_launcher_window(options);
}
