/*
 * Edits the port::Bindings table of each player's key and gamepad binding per control slot.
 * players and controls clamp the table's counts to ControlBindings' limits, and every loop here
 * goes through them. Reading and writing use the port functions, so the settings file holds the
 * game's own text for each binding. assign_key, assign_pad and reset_player_bindings resolve
 * clashes when a binding moves.
 */
#include "launcher/core/control_bindings.h"

#include <SDL3/SDL_keyboard.h>

#include <algorithm>

namespace {

// SDL's gamepad element names and how the page shows them.
constexpr struct {
    const char* sdl_name;
    const char* shown;
} kPadLabels[] = {
    {"a", "A / Cross (bottom)"},
    {"b", "B / Circle (right)"},
    {"x", "X / Square (left)"},
    {"y", "Y / Triangle (top)"},
    {"leftshoulder", "Left shoulder"},
    {"rightshoulder", "Right shoulder"},
    {"lefttrigger", "Left trigger"},
    {"righttrigger", "Right trigger"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"start", "Start"},
    {"back", "Back / Select"},
    {"guide", "Guide"},
    {"leftstick", "Left stick click"},
    {"rightstick", "Right stick click"},
    {"none", "Not set"},
};

int players(const port::ControlsTable& table) { return std::min(table.player_count, ControlBindings::kPlayers); }
int controls(const port::ControlsTable& table) { return std::min(table.control_count, ControlBindings::kSlots); }

}  // namespace

ControlBindings read_control_bindings(const std::filesystem::path& settings, const port::ControlsTable& table) {
    return port::LoadBindings(settings.string(), table);
}

void write_control_bindings(ornast::Ini& ini, const ControlBindings& bindings, const port::ControlsTable& table) {
    for (int p = 0; p < players(table); ++p) {
        const std::string number = std::to_string(p + 1);
        for (int c = 0; c < controls(table); ++c) {
            // Keys are named after the table's rows, under sections keyboard1, gamepad1 and so on,
            // numbered from 1.
            ini.set("keyboard" + number, table.rows[c].name, port::KeyBindingText(bindings.keys[p][c]));
            ini.set("gamepad" + number, table.rows[c].name, port::PadBindingText(bindings.pads[p][c]));
        }
    }
}

void assign_key(ControlBindings& bindings, const port::ControlsTable& table, int player, int control, int32_t key) {
    const int32_t old = bindings.keys[player][control];
    // Key 0 means none and clears only this slot. Otherwise a holder of the same player takes the
    // old key in exchange, and another player's holder gets 0. When control 2 holds A, control 5
    // holds B and control 2 takes B, control 5 gets A.
    if (key != 0) {
        for (int p = 0; p < players(table); ++p)
            for (int c = 0; c < controls(table); ++c)
                if ((p != player || c != control) && bindings.keys[p][c] == key)
                    bindings.keys[p][c] = p == player ? old : 0;
    }
    bindings.keys[player][control] = key;
}

void assign_pad(ControlBindings& bindings, const port::ControlsTable& table, int player, int control,
                port::PadBinding pad) {
    const port::PadBinding old = bindings.pads[player][control];
    // An empty binding is assigned without a search, and only this player's controls are searched
    // for swaps.
    if (pad != port::PadBinding{}) {
        for (int c = 0; c < controls(table); ++c)
            if (c != control && bindings.pads[player][c] == pad) bindings.pads[player][c] = old;
    }
    bindings.pads[player][control] = pad;
}

void reset_player_bindings(ControlBindings& bindings, const port::ControlsTable& table, int player) {
    for (int c = 0; c < controls(table); ++c) {
        bindings.keys[player][c] = table.rows[c].keys[player];
        bindings.pads[player][c] = table.rows[c].pads[player];
    }
    for (int p = 0; p < players(table); ++p) {
        if (p == player) continue;
        // Any of the other players' keys equal to one of the restored keys is cleared; unset keys
        // (0) are skipped, so they never count as clashes.
        for (int c = 0; c < controls(table); ++c)
            for (int mine = 0; mine < controls(table); ++mine)
                if (bindings.keys[p][c] != 0 && bindings.keys[p][c] == bindings.keys[player][mine])
                    bindings.keys[p][c] = 0;
    }
}

std::string key_slot_text(int32_t key) {
    if (key == 0) return "Not set";
    const char* name = SDL_GetScancodeName(SDL_Scancode(key));
    // SDL gives an empty name for a scancode it cannot name, and then the settings-file text is
    // shown.
    return name && *name ? name : port::KeyBindingText(key);
}

std::string pad_slot_text(const port::PadBinding& pad) {
    const std::string name = port::PadBindingText(pad);
    // The SDL element name is looked up in kPadLabels, "none" included; a name not found there is
    // shown as it is.
    for (const auto& label : kPadLabels)
        if (name == label.sdl_name) return label.shown;
    return name;
}
