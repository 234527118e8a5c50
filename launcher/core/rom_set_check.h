#pragma once
#include <filesystem>
#include <string>

#include "board/romset/rom_set_description.h"

// Result of checking a ROM set: code 0 usable (message: the set's description),
// code 2 missing or not usable (message: why).
struct CheckResult {
    int code = 2;
    std::string message;
};

inline constexpr int kSetUsable = 0;
inline constexpr int kSetNotUsable = 2;

// The set this port runs, as the player reads it: title, region and revision.
extern const char kSetDescriptionText[];

// Loads the set at `path` with the game's own set table and drops what it loaded.
CheckResult check_rom_set(const std::string& path);

// The same check against another set table.
CheckResult check_rom_set_against(const std::string& path, const korvex::RomSetDescription& description);

// Looks for a usable folder `rom` in `start` and the folders above it, eight steps at most
// (a trailing separator counts as one step). Empty when none is found.
std::string find_rom_set(const std::filesystem::path& start);
