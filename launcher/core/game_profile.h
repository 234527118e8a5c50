#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/controls/controls_table.h"
#include "launcher/core/rom_set_check.h"

// A setting the player switches on the Game page; its key is the key in section `video`
// of launcher.ini.
struct GameSwitch {
    std::string key;
    std::string title;
    std::string help;
};

struct HelpRow {
    std::string title;
    std::string text;
};

struct FileFilter {
    std::string name;
    std::string pattern;
};

// Given a switch key, whether that switch is on.
using SwitchTest = std::function<bool(const std::string& key)>;

// Everything the launcher knows about the one game it starts.
struct GameProfile {
    std::string subtitle;
    std::string features_title;
    std::optional<std::string> features_lead;
    bool show_presets = true;
    std::string preset_word;
    std::string rom_set_heading;
    std::string intro;
    std::string no_set_text;
    std::string not_set_up_message;
    FileFilter file_filter;
    std::string ini_key;  // key of the set's path in section `game` of launcher.ini
    CheckResult (*check)(const std::string& path) = nullptr;
    std::string (*find)(const std::filesystem::path& start) = nullptr;
    std::vector<std::string> (*build_arguments)(const std::string& rom, const std::filesystem::path& data,
                                                const SwitchTest& switch_on) = nullptr;
    std::optional<std::string> mute_option;
    std::vector<GameSwitch> switches;
    const port::ControlsTable* controls = nullptr;  // the game's own controls and their defaults
    std::string help_heading;
    std::vector<HelpRow> help;
};

// The one profile, made on first use.
const GameProfile& game_profile();
