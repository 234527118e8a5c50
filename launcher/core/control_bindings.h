#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/controls/bindings.h"
#include "menu/ini/ini.h"

// The bindings the Controllers page edits: the game program's own table of each player's
// key and gamepad binding per control slot, read and written in the game's settings form.
using ControlBindings = port::Bindings;

// The table's defaults, then the controls in the settings file, read as the game reads them.
ControlBindings read_control_bindings(const std::filesystem::path& settings, const port::ControlsTable& table);

// Sets every control of every player into sections keyboardN and gamepadN, player by player
// in table order; the caller saves.
void write_control_bindings(ornast::Ini& ini, const ControlBindings& bindings, const port::ControlsTable& table);

// `control` of `player` takes `key` (0: none). Another control of the same player that held
// it takes the old key in exchange; one of the other player's loses it.
void assign_key(ControlBindings& bindings, const port::ControlsTable& table, int player, int control, int32_t key);

// `control` of `player` takes `pad`. Another control of the same player that held it takes the
// old binding in exchange; the other player's gamepad is left alone.
void assign_pad(ControlBindings& bindings, const port::ControlsTable& table, int player, int control,
                port::PadBinding pad);

// The player's controls back to the table's defaults; the other player's keys that clash with
// them are cleared, their gamepad bindings kept.
void reset_player_bindings(ControlBindings& bindings, const port::ControlsTable& table, int player);

// What a binding slot shows: "Not set", SDL's name of the key (or its settings-file form when
// SDL has no name for it); the gamepad's element in words, or SDL's name of it.
std::string key_slot_text(int32_t key);
std::string pad_slot_text(const port::PadBinding& pad);
