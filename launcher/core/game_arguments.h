#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/core/game_profile.h"

namespace ornast {
class Ini;
}

// "--rom" ROM, "--eeprom" DATA/saves/eeprom.bin, "--settings" DATA/settings.ini, then
// "--fullscreen" when that switch is on.
std::vector<std::string> build_game_arguments(const std::string& rom, const std::filesystem::path& data,
                                              const SwitchTest& switch_on);

// The ROM set path stored in launcher.ini; empty when there is none, or when the value is too
// long for the system to take as a path (a damaged file).
std::string stored_rom_set(const ornast::Ini& launcher_ini);

// Whether launcher.ini holds "1" under `key` in section `video`.
bool switch_value(const ornast::Ini& launcher_ini, const std::string& key);

// The game program's arguments from launcher.ini: the set (made absolute, since the game runs
// in the data folder), the files in `data`, the profile's switches and the mute option.
std::vector<std::string> arguments_for(const ornast::Ini& launcher_ini, const std::filesystem::path& data);
