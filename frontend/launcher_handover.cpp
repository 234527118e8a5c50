#include "frontend/launcher_handover.h"

#include <string>

#include <SDL3/SDL.h>

#include "menu/ini/ini.h"

namespace port {

namespace {

// The ROM set the launcher last chose ([game] rom in launcher.ini), or empty.
std::string LauncherRom() {
    char* folder = SDL_GetPrefPath("", "Vantorel");
    if (folder == nullptr) return {};
    ornast::Ini ini(std::string(folder) + "launcher.ini");
    SDL_free(folder);
    ini.load();
    return ini.get("game", "rom");
}

}  // namespace

bool HandOverToLauncher() {
    const char* base = SDL_GetBasePath();  // ends with a separator
    if (base == nullptr) return false;
    const std::string launcher = std::string(base) + "vtrl-launcher";
    SDL_PathInfo info;
    if (!SDL_GetPathInfo(launcher.c_str(), &info) || info.type == SDL_PATHTYPE_NONE) return false;
    const bool play = !LauncherRom().empty();
    const char* arguments[] = {launcher.c_str(), play ? "--play" : nullptr, nullptr};
    SDL_Process* process = SDL_CreateProcess(arguments, false);
    if (process == nullptr) return false;
    SDL_DestroyProcess(process);  // the launcher runs on by itself
    return true;
}

}  // namespace port
