// vtrl-launcher: the player's front door.
#include <SDL3/SDL.h>

#include <cstdio>

#include "launcher/launcher_options.h"
#include "launcher/launcher_window.h"

int main(int argc, char** argv) {
    const LauncherOptions options = read_launcher_options(argc, argv);
    SDL_SetAppMetadata("Vantorel", "0.1", "org.vantorel.launcher");
    if (options.play) {
        std::fprintf(stderr, "vtrl-launcher: --play is not built yet\n");
        SDL_Quit();
        return 1;
    }
    return run_launcher_window(options);
}
