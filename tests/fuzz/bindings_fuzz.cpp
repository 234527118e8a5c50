// Fuzz entry point over the controls of a settings file: the input is read as the file's
// keyboardN and gamepadN sections. Every slot must then hold a scancode of SDL's range or none,
// and a button, a trigger or nothing; the slots past the table's controls stay unbound; and
// the values the launcher writes for what was read must read back as the same bindings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include "common/temp_folder.h"
#include "frontend/controls/bindings.h"

namespace {

const testfiles::TempFolder& Folder() {
    static const testfiles::TempFolder folder;
    return folder;
}

void Fail(const char* what, int player, int slot) {
    std::fprintf(stderr, "%s: player %d, slot %d\n", what, player + 1, slot);
    std::abort();
}

bool PadFormOk(const port::PadBinding& pad) {
    if (pad.axis == -1) return pad.button >= -1 && pad.button < SDL_GAMEPAD_BUTTON_COUNT;
    return pad.button == -1 && (pad.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER || pad.axis == SDL_GAMEPAD_AXIS_RIGHT_TRIGGER);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder().Path() + "/settings.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const port::ControlsTable& table = port::DefaultControls();
    const port::Bindings read = port::LoadBindings(path, table);

    port::Bindings again;
    port::FillBindings(again, table);
    for (int p = 0; p < port::Bindings::kPlayers; ++p) {
        const std::string number = std::to_string(p + 1);
        for (int slot = 0; slot < port::Bindings::kSlots; ++slot) {
            const int32_t key = read.keys[p][slot];
            const port::PadBinding& pad = read.pads[p][slot];
            if (key < 0 || key >= SDL_SCANCODE_COUNT) Fail("a key outside SDL's scancodes", p, slot);
            if (!PadFormOk(pad)) Fail("a gamepad binding of no allowed form", p, slot);
            if (slot >= table.control_count) {
                if (key != 0 || pad != port::PadBinding{}) Fail("a slot past the controls is bound", p, slot);
                continue;
            }
            const std::string name = table.rows[slot].name;
            port::ParseBinding(again, table, "keyboard" + number, name, port::KeyBindingText(key));
            port::ParseBinding(again, table, "gamepad" + number, name, port::PadBindingText(pad));
        }
    }
    for (int p = 0; p < port::Bindings::kPlayers; ++p) {
        for (int slot = 0; slot < port::Bindings::kSlots; ++slot) {
            if (again.keys[p][slot] != read.keys[p][slot]) Fail("a key does not read back as written", p, slot);
            if (again.pads[p][slot] != read.pads[p][slot]) Fail("a pad binding does not read back as written", p, slot);
        }
    }
    return 0;
}
