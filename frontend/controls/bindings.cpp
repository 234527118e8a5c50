/*
 * Reads the players' keyboard and gamepad bindings. FillBindings copies a controls table's
 * defaults. LoadBindings starts from those defaults and passes each key = value line of an
 * INI-style file, together with the last section header seen, to ParseBinding. ParseBinding turns
 * names into SDL scancodes, gamepad buttons or triggers. KeyBindingText and PadBindingText give
 * the names back as text. bindings() holds one process-wide set, filled from DefaultControls on
 * first use.
 */
#include "frontend/controls/bindings.h"

#include <sstream>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_keyboard.h>

#include "menu/ini/ini.h"
#include "menu/ini/read_file.h"

namespace port {

namespace {

constexpr char kBlanks[] = " \t\r";
constexpr char kScancodeWord[] = "scancode ";

// Strips spaces, tabs and carriage returns, so lines with Windows line ends still match; an
// all-blank line gives the empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Rows at or past kSlots are never matched, so the index returned always fits the bindings'
// arrays.
int ControlIndex(const ControlsTable& table, const std::string& name) {
    for (int i = 0; i < table.control_count && i < Bindings::kSlots; ++i)
        if (name == table.rows[i].name) return i;
    return -1;
}

// "scancode N" for a scancode of SDL's range; 0 for any other text.
int32_t NumberedScancode(const std::string& value) {
    const size_t word = sizeof(kScancodeWord) - 1;
    // At most three digits after the word, so the number cannot overflow; "scancode " alone or
    // "scancode 1234" both give 0.
    if (value.compare(0, word, kScancodeWord) != 0 || value.size() == word || value.size() > word + 3) return 0;
    int32_t number = 0;
    for (size_t i = word; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') return 0;
        number = number * 10 + (value[i] - '0');
    }
    // 0 is SDL_SCANCODE_UNKNOWN, which BindKey treats as no match.
    return number < SDL_SCANCODE_COUNT ? number : 0;
}

// A key name SDL does not know keeps the slot as it was.
void BindKey(int32_t& slot, const std::string& value) {
    if (value == "none") {
        slot = 0;
        return;
    }
    int32_t scancode = SDL_GetScancodeFromName(value.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) scancode = NumberedScancode(value);
    if (scancode != SDL_SCANCODE_UNKNOWN) slot = scancode;
}

// A button, or one of the two triggers; any other name (a stick axis too) unbinds.
void BindPad(PadBinding& slot, const std::string& value) {
    // Cleared first, so an unknown name leaves the slot unbound rather than as it was.
    slot = {};
    if (value == "none") return;
    const SDL_GamepadButton button = SDL_GetGamepadButtonFromString(value.c_str());
    // An unknown name gives SDL_GAMEPAD_BUTTON_INVALID, which is -1.
    if (button >= 0) {
        slot.button = button;
        return;
    }
    const SDL_GamepadAxis axis = SDL_GetGamepadAxisFromString(value.c_str());
    if (axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER || axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) slot.axis = axis;
}

}  // namespace

Bindings& bindings() {
    // Filled once, on the first call; C++ makes that initialization thread-safe.
    static Bindings process_bindings = [] {
        Bindings filled;
        FillBindings(filled, DefaultControls());
        return filled;
    }();
    return process_bindings;
}

void FillBindings(Bindings& out, const ControlsTable& table) {
    // Reset first, so slots beyond the table's players or controls keep the defaults of Bindings
    // itself.
    out = Bindings();
    for (int p = 0; p < table.player_count && p < Bindings::kPlayers; ++p) {
        for (int i = 0; i < table.control_count && i < Bindings::kSlots; ++i) {
            out.keys[p][i] = table.rows[i].keys[p];
            out.pads[p][i] = table.rows[i].pads[p];
        }
    }
}

Bindings LoadBindings(const std::string& path, const ControlsTable& table) {
    Bindings result;
    FillBindings(result, table);
    std::string text, ignored;  // a file that cannot be read leaves the default controls
    ornast::read_file(path, ornast::kLargestIniFile, text, ignored);
    std::istringstream lines(text);
    std::string section;
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.empty()) continue;
        // Without a closing bracket the section is the rest of the line, so "[keyboard1" still
        // gives "keyboard1".
        if (line[0] == '[') {
            const size_t close = line.find(']');
            section = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
            continue;
        }
        const size_t equals = line.find('=');
        // Lines without '=' are skipped; lines in any other section are dropped by ParseBinding.
        if (equals != std::string::npos)
            ParseBinding(result, table, section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return result;
}

void ParseBinding(Bindings& out, const ControlsTable& table, const std::string& section, const std::string& key,
                  const std::string& value) {
    // Sections are keyboardN or gamepadN for N from 1 to kPlayers; for example, "gamepad2" sets
    // the pad slots of player index 1.
    for (int p = 0; p < Bindings::kPlayers; ++p) {
        const std::string number = std::to_string(p + 1);
        const bool keyboard = section == "keyboard" + number;
        if (!keyboard && section != "gamepad" + number) continue;
        const int control = ControlIndex(table, key);
        // An unknown control name changes nothing.
        if (control < 0) return;
        if (keyboard) BindKey(out.keys[p][control], value);
        else BindPad(out.pads[p][control], value);
        return;
    }
}

std::string KeyBindingText(int32_t scancode) {
    // 0 and out-of-range values are written as none, which BindKey reads back as 0.
    if (scancode <= 0 || scancode >= SDL_SCANCODE_COUNT) return "none";
    const char* name = SDL_GetScancodeName(SDL_Scancode(scancode));
    // Some names are empty, and a few lead back to another scancode ("Return" twice).
    if (!name || !*name || SDL_GetScancodeFromName(name) != scancode)
        return kScancodeWord + std::to_string(scancode);
    return name;
}

std::string PadBindingText(const PadBinding& pad) {
    const char* name = nullptr;
    // A button takes precedence over an axis; with neither set the text is "none".
    if (pad.button >= 0) name = SDL_GetGamepadStringForButton(SDL_GamepadButton(pad.button));
    else if (pad.axis >= 0) name = SDL_GetGamepadStringForAxis(SDL_GamepadAxis(pad.axis));
    return name && *name ? name : "none";
}

}  // namespace port
