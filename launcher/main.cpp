// vtrl-launcher: the player's front door.
#include <SDL3/SDL.h>
#include <signal.h>

#include "launcher/core/data_folder.h"
#include "launcher/core/launcher_options.h"
#include "launcher/launcher_window.h"
#include "launcher/core/play_game.h"

namespace {

constexpr const char kLauncherVersion[] = "0.1";
constexpr const char kLauncherIdentifier[] = "org.vantorel.launcher";

}  // namespace

int main(int argc, char** argv) {
    // A reader of standard error that has gone (a pipe's end, a log reader that ended) must
    // not end the launcher: a message it cannot write is dropped. The programs it starts get
    // SIGPIPE back at its default (SpawnActions).
    signal(SIGPIPE, SIG_IGN);
    const LauncherOptions options = read_launcher_options(argc, argv);
    SDL_SetAppMetadata(kLauncherTitle, kLauncherVersion, kLauncherIdentifier);
    if (options.play) {
        const int status = play_game();
        SDL_Quit();
        return status;
    }
    return run_launcher_window(options);
}
