#pragma once
#include <filesystem>

// Where the launcher keeps its files and runs the game: VTRL_HOME when set and not empty,
// else SDL's per-user preference folder for "Vantorel" (which SDL creates), else the folder
// `user` beside the launcher. Always absolute, so the game can run with it as working folder.
// Worked out anew at every call.
std::filesystem::path data_folder();

// The launcher's own folder: SDL's base path, else the working folder.
std::filesystem::path launcher_folder();

// The game program beside the launcher: `vtrl_app` when that is an executable regular file,
// else `vtrl` there, whether or not it exists.
std::filesystem::path game_program_path();

// The same choice inside `folder`.
std::filesystem::path game_program_in(const std::filesystem::path& folder);

// `path` against the launcher's working folder; empty stays empty. A relative path would
// change its meaning once the game runs in the data folder.
std::filesystem::path absolute_path(const std::filesystem::path& path);

inline constexpr const char kLauncherTitle[] = "Vantorel";
