#pragma once
#include <string>

inline constexpr const char kSteamMarkerFile[] = "/tmp/addnonsteamgamefile";

// Writes the two desktop entries (the game with --play, and the launcher) into the user's
// applications folder and hands both to Steam. `message` always says how it went; true only
// when both were written and Steam took both. Blocks until the Steam tools end (each one at
// most the tool time limit).
bool add_to_steam(std::string& message);

// Whether `steam` or `steamos-add-to-steam` is on PATH.
bool steam_tools_present();

// Gives one desktop entry to Steam: through steamos-add-to-steam when it is on PATH, else
// through `steam` with the addnonsteamgame URL, after making sure `marker` exists. True when
// the tool exited with status 0.
bool hand_to_steam(const std::string& entry_path, const std::string& marker = kSteamMarkerFile);

// "steam://addnonsteamgame/" and `path` percent-encoded byte by byte (unreserved characters stay).
std::string steam_add_url(const std::string& path);

// The file the shortcuts start: APPIMAGE when set and not empty, else this program's own
// file; empty when neither can be told.
std::string shortcut_target();
