#pragma once
#include <filesystem>
#include <string>

#include "launcher/core/game_process.h"

namespace ornast {
class Ini;
}

// Makes the folders `saves` and `logs` in `data` and starts the game program there with the
// arguments from launcher.ini, its output in logs/game.log. False with `message` set when it
// did not start.
bool start_game(GameProcess& game, const ornast::Ini& launcher_ini, const std::filesystem::path& data,
                std::string& message);

// The --play path, without a window: checks the stored set, starts the game, waits for it and
// returns its exit status (-1 when a signal ended it), or 1 when it could not be started.
int play_game();
