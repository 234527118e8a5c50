/*
 * Works out the launcher's folders and the game program's path from the environment, SDL and the
 * filesystem. Each step falls back rather than failing, and working_folder gives an empty path
 * when the current folder cannot be read.
 */
#include "launcher/core/data_folder.h"

#include <SDL3/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path working_folder() {
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path() : folder;
}

}  // namespace

fs::path absolute_path(const fs::path& path) {
    if (path.empty() || path.is_absolute()) return path;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // When the working folder cannot be read, the path comes back unchanged and still relative.
    return error ? path : absolute;
}

fs::path launcher_folder() {
    const char* base = SDL_GetBasePath();
    if (base && *base) return fs::path(base);
    return working_folder();
}

fs::path data_folder() {
    const char* home = std::getenv("VTRL_HOME");
    if (home && *home) return absolute_path(fs::path(home));
    // SDL's string is copied into the path before it is freed; a null result falls through to the
    // folder beside the launcher.
    if (char* pref = SDL_GetPrefPath("", kLauncherTitle)) {
        fs::path folder(pref);
        SDL_free(pref);
        return absolute_path(folder);
    }
    return absolute_path(launcher_folder() / "user");
}

fs::path game_program_in(const fs::path& folder) {
    const fs::path app = folder / "vtrl_app";
    std::error_code error;
    // A folder or anything else of that name is not the program.
    if (fs::is_regular_file(app, error) && access(app.c_str(), X_OK) == 0) return app;
    return folder / "vtrl";
}

fs::path game_program_path() { return game_program_in(absolute_path(launcher_folder())); }
