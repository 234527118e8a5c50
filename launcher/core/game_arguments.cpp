/*
 * Turns launcher.ini and the game profile into the game program's command line. arguments_for
 * reads the stored ROM path and makes it absolute. It wraps the video switches in a test that
 * answers only for keys the profile declares, and hands both to the profile's build_arguments. The
 * mute option is appended last when audio/muted is "1".
 */
#include "launcher/core/game_arguments.h"

#include <algorithm>
#include <climits>

#include "launcher/core/data_folder.h"
#include "menu/ini/ini.h"

std::vector<std::string> build_game_arguments(const std::string& rom, const std::filesystem::path& data,
                                              const SwitchTest& switch_on) {
    std::vector<std::string> arguments{"--rom",      rom, "--eeprom", (data / "saves" / "eeprom.bin").string(),
                                       "--settings", (data / "settings.ini").string()};
    if (switch_on("fullscreen")) arguments.push_back("--fullscreen");
    return arguments;
}

std::string stored_rom_set(const ornast::Ini& launcher_ini) {
    std::string path = launcher_ini.get("game", game_profile().ini_key);
    // PATH_MAX counts the terminating null, so a value of PATH_MAX bytes or more is cleared rather
    // than passed on.
    if (path.size() >= PATH_MAX) path.clear();
    return path;
}

bool switch_value(const ornast::Ini& launcher_ini, const std::string& key) {
    // Only the exact text "1" counts; "true", " 1" or a missing key read as off.
    return launcher_ini.get("video", key) == "1";
}

std::vector<std::string> arguments_for(const ornast::Ini& launcher_ini, const std::filesystem::path& data) {
    const GameProfile& profile = game_profile();
    const std::string rom = absolute_path(stored_rom_set(launcher_ini)).string();
    const SwitchTest switch_on = [&](const std::string& key) {
        // A key absent from profile.switches is off whatever launcher.ini holds, so a stray video
        // entry cannot add a switch.
        const bool known = std::any_of(profile.switches.begin(), profile.switches.end(),
                                       [&](const GameSwitch& entry) { return entry.key == key; });
        return known && switch_value(launcher_ini, key);
    };
    std::vector<std::string> arguments = profile.build_arguments(rom, data, switch_on);
    // This is appended after build_arguments has run, so the mute flag always comes after every
    // profile argument.
    if (profile.mute_option && launcher_ini.get("audio", "muted") == "1") arguments.push_back(*profile.mute_option);
    return arguments;
}
