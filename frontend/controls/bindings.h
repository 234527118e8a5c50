#pragma once
#include <cstdint>
#include <string>

#include "frontend/controls/controls_table.h"

namespace port {

// The keys and gamepad bindings in force, per player and control slot (slot i is row i of
// the controls table; the slots past the table's controls stay unbound).
struct Bindings {
    static constexpr int kPlayers = 2;
    static constexpr int kSlots = 32;

    int32_t keys[kPlayers][kSlots] = {};
    PadBinding pads[kPlayers][kSlots] = {};
};

// The process's bindings: the default controls until a settings file is read into them.
Bindings& bindings();

// Every slot unbound, then each player's defaults from the table.
void FillBindings(Bindings& out, const ControlsTable& table);

// The defaults, then the controls of the settings file's sections keyboard1, gamepad1,
// keyboard2 and gamepad2. A file that cannot be read gives the defaults.
Bindings LoadBindings(const std::string& path, const ControlsTable& table);

// Applies one key = value line of the given section; lines that name nothing are ignored.
// A key value is SDL's scancode name, or "scancode " and the number for a scancode whose name
// does not lead back to it.
void ParseBinding(Bindings& out, const ControlsTable& table, const std::string& section, const std::string& key,
                  const std::string& value);

// The settings-file value of a key, which ParseBinding reads back as the same scancode: SDL's
// name, "scancode " and the number where that name is empty or names another scancode, or
// "none" for no key.
std::string KeyBindingText(int32_t scancode);

// The settings-file value of a gamepad binding: SDL's button name, else its axis name, or
// "none" when neither gives a name.
std::string PadBindingText(const PadBinding& pad);

}  // namespace port
