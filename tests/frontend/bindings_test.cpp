// The controls table and the controls read from a settings file.
#include <gtest/gtest.h>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <string>

#include "common/temp_folder.h"
#include "frontend/controls/bindings.h"

namespace {

using port::Bindings;
using port::PadBinding;

// A pad binding with -1 in both fields, so neither a button (first field) nor an axis (second
// field) is bound; the tests expect it for cleared pad slots and for slots past the table's
// controls.
constexpr PadBinding kNoPad = {-1, -1};

// Fresh defaults for each comparison: every test changes at most one slot of a copy of this and
// expects all other slots to match it.
Bindings Defaults() {
    Bindings defaults;
    port::FillBindings(defaults, port::DefaultControls());
    return defaults;
}

// The text is written byte for byte, so carriage returns and stray spaces reach the loader
// unchanged, and it is loaded over the default controls table.
Bindings Load(const std::string& text) {
    testfiles::TempFolder folder;
    const std::string path = folder.Write("settings.ini", std::vector<uint8_t>(text.begin(), text.end()));
    return port::LoadBindings(path, port::DefaultControls());
}

// Compares every slot of both players up to kSlots, including slots past the table's 12 controls;
// `what` tags each failure with the input text.
void ExpectSame(const Bindings& got, const Bindings& want, const std::string& what) {
    for (int p = 0; p < Bindings::kPlayers; ++p) {
        for (int i = 0; i < Bindings::kSlots; ++i) {
            EXPECT_EQ(got.keys[p][i], want.keys[p][i]) << what << " player " << p << " slot " << i;
            EXPECT_EQ(got.pads[p][i], want.pads[p][i]) << what << " player " << p << " slot " << i;
        }
    }
}

TEST(Controls, DefaultsFillBothPlayers) {
    const port::ControlsTable& table = port::DefaultControls();
    ASSERT_EQ(table.control_count, 12);
    ASSERT_EQ(table.player_count, 2);
    const Bindings defaults = Defaults();
    // ORing every row's bit must give exactly the low 12 bits, 0x0FFF, with nothing above them.
    uint16_t bits = 0;
    for (int i = 0; i < table.control_count; ++i) {
        bits |= table.rows[i].bit;
        EXPECT_EQ(defaults.keys[1][i], 0) << table.rows[i].name;  // player 2 has no keys
        // Player 2's pad bindings copy player 1's.
        EXPECT_EQ(defaults.pads[1][i], defaults.pads[0][i]) << table.rows[i].name;
    }
    EXPECT_EQ(bits, 0x0FFF);
    EXPECT_EQ(defaults.keys[0][0], SDL_SCANCODE_UP);
    EXPECT_EQ(defaults.keys[0][11], SDL_SCANCODE_5);
    // Slot 9's default pad binding is an axis only: -1 for the button, the right trigger for the
    // axis.
    EXPECT_EQ(defaults.pads[0][9], (PadBinding{-1, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER}));
    // Slots past control_count stay empty: key 0 and kNoPad.
    for (int i = table.control_count; i < Bindings::kSlots; ++i) {
        EXPECT_EQ(defaults.keys[0][i], 0);
        EXPECT_EQ(defaults.pads[1][i], kNoPad);
    }
    EXPECT_EQ(port::bindings().keys[0][4], SDL_SCANCODE_A);  // the process's bindings start at the defaults
    // A settings file that cannot be read still gives the defaults, so slot 4 keeps A.
    EXPECT_EQ(port::LoadBindings("/nonexistent/settings.ini", table).keys[0][4], SDL_SCANCODE_A);
}

// Each file changes one slot; every other slot keeps its default.
TEST(Controls, SettingsFileLines) {
    // Table slots named by the control names in the lines below: up is 0, lp is 4, hk is 9.
    const int kUp = 0, kLp = 4, kHk = 9;
    const struct {
        std::string text;
        bool pad;
        int player, slot;
        int32_t key;
        PadBinding binding;
    } cases[] = {
        {"[keyboard1]\nlp=Q\n", false, 0, kLp, SDL_SCANCODE_Q, {}},
        {"[keyboard1]\n  up = none \r\n", false, 0, kUp, 0, {}},
        {"[keyboard1]\nup=Nonsense\n", false, 0, kUp, SDL_SCANCODE_UP, {}},
        {"[keyboard1]\nup=\n", false, 0, kUp, SDL_SCANCODE_UP, {}},
        {"[gamepad1]\nup=Nonsense\n", true, 0, kUp, 0, kNoPad},
        {"[gamepad1]\nup=none\n", true, 0, kUp, 0, kNoPad},
        {"[gamepad1]\nlp=leftshoulder\n", true, 0, kLp, 0, {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, -1}},
        {"[gamepad2]\nhk=lefttrigger\n", true, 1, kHk, 0, {-1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER}},
        {"[gamepad2]\nhk=leftx\n", true, 1, kHk, 0, kNoPad},
        {"[keyboard2]\nhk=Return\n", false, 1, kHk, SDL_SCANCODE_RETURN, {}},
        // The numbered form of keys whose names do not lead back to them; nothing past SDL's range.
        {"[keyboard1]\nup=scancode 158\n", false, 0, kUp, SDL_SCANCODE_RETURN2, {}},
        {"[keyboard1]\nup=scancode 512\n", false, 0, kUp, SDL_SCANCODE_UP, {}},
        {"[keyboard1]\nup=scancode 4x\n", false, 0, kUp, SDL_SCANCODE_UP, {}},
        // Later lines win; a bracket left open still names the section.
        {"[keyboard1]\nlp=Q\nlp=W\n", false, 0, kLp, SDL_SCANCODE_W, {}},
        {"[keyboard1\nlp=Q\n", false, 0, kLp, SDL_SCANCODE_Q, {}},
        {"[features]\nx=1\n[keyboard1]\n# lp=Q\nlp = E = F\n", false, 0, kLp, SDL_SCANCODE_A, {}},
    };
    // Only the one expected slot is changed in `want`. A name that reads as nothing behaves
    // differently by section: "up=Nonsense" under keyboard1 keeps UP, while the same line under
    // gamepad1, like "leftx", clears the pad slot to kNoPad.
    for (const auto& c : cases) {
        const Bindings got = Load(c.text);
        Bindings want = Defaults();
        if (c.pad) want.pads[c.player][c.slot] = c.binding;
        else want.keys[c.player][c.slot] = c.key;
        ExpectSame(got, want, c.text);
    }
}

// Names of sections, controls and "none" match only exactly.
TEST(Controls, LinesThatNameNothingChangeNothing) {
    // Each text breaks one rule: capital section, spaces inside the brackets, capital control, a
    // third player, no section, no '=', no player number, a key on the section's own line.
    const char* texts[] = {
        "[Keyboard1]\nlp=Q\n", "[ keyboard1 ]\nlp=Q\n", "[keyboard1]\nUP=none\n", "[keyboard3]\nlp=Q\n",
        "lp=Q\n",              "[keyboard1]\nlp Q\n",    "[keyboard]\nlp=Q\n",   "[keyboard1]lp=Q\n",
    };
    for (const char* text : texts) ExpectSame(Load(text), Defaults(), text);
}

// What the launcher writes for any key or gamepad binding reads back as that binding.
TEST(Controls, WrittenValuesReadBack) {
    const port::ControlsTable& table = port::DefaultControls();
    // Every scancode from 0 up to SDL_SCANCODE_COUNT - 1, 0 included, must survive KeyBindingText
    // and back into player 1's up slot.
    for (int32_t key = 0; key < SDL_SCANCODE_COUNT; ++key) {
        Bindings read = Defaults();
        port::ParseBinding(read, table, "keyboard1", "up", port::KeyBindingText(key));
        EXPECT_EQ(read.keys[0][0], key) << port::KeyBindingText(key);
    }
    // No binding, both trigger axes and every button; stick axes are left out because a stick name
    // such as leftx reads back as no binding.
    std::vector<PadBinding> pads = {kNoPad, {-1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER}, {-1, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER}};
    for (int button = 0; button < SDL_GAMEPAD_BUTTON_COUNT; ++button) pads.push_back({button, -1});
    for (const PadBinding& pad : pads) {
        Bindings read = Defaults();
        port::ParseBinding(read, table, "gamepad2", "hk", port::PadBindingText(pad));
        // Slot 9 of player 2 is the hk control.
        EXPECT_EQ(read.pads[1][9], pad) << port::PadBindingText(pad);
    }
}

}  // namespace
