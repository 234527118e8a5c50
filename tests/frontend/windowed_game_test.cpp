// The window's key and gamepad button commands on the test set, in process and without a
// window: what each key does with the menu open and closed, and the menu drawn again after
// the keys that change what it shows.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/controls/bindings.h"
#include "frontend/runner.h"
#include "frontend/windowed_game.h"

namespace {

// Each call builds a fresh Runner and runs one Tick, so a case starts from a running game; a
// failed Open is reported with its message, but the runner is still returned and the case's
// expectations run on it.
std::unique_ptr<port::Runner> OpenTestSet() {
    auto runner = std::make_unique<port::Runner>();
    runner->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    std::string message;
    EXPECT_TRUE(runner->Open(message)) << message;
    runner->Tick();
    return runner;
}

// Puts the process's bindings back when the test is done with them.
struct BindingsScope {
    // Copied when the scope is made, before ParseBinding changes port::bindings(), and written
    // back by the destructor, so a case like "lp=P" does not leave P bound to a punch for the
    // cases after it.
    port::Bindings saved = port::bindings();
    ~BindingsScope() { port::bindings() = saved; }
};

// Each row names a key, whether it arrives as a repeat, an optional keyboard1 binding, and the
// stopped flag, menu state, test switch, save slot and speed divisor expected afterwards; "F6
// wraps" expects slot 1 to become 9, and "minus in the menu" expects divisor 2 even though the key
// is a repeat.
TEST(WindowKeys, EachKeyWithTheMenuOpenAndClosed) {
    const struct {
        std::string what;
        bool menu_open;
        SDL_Scancode key;
        bool repeat;
        std::string bind;  // a keyboard1 line "control=key" in force, or none
        // stopped and test_switch are checked against runner fields compared with zero, not
        // against the raw values.
        bool stopped, open, test_switch;
        int slot, divisor;
    } cases[] = {
        {"P stops", false, SDL_SCANCODE_P, false, "", true, false, false, 1, 1},
        {"P repeat", false, SDL_SCANCODE_P, true, "", false, false, false, 1, 1},
        {"P in the menu", true, SDL_SCANCODE_P, false, "", false, true, false, 1, 1},
        {"P given to a punch", false, SDL_SCANCODE_P, false, "lp=P", false, false, false, 1, 1},
        {"O steps", false, SDL_SCANCODE_O, true, "", true, false, false, 1, 1},
        {"O in the menu", true, SDL_SCANCODE_O, false, "", false, true, false, 1, 1},
        {"F6 wraps", false, SDL_SCANCODE_F6, false, "", false, false, false, 9, 1},
        {"F7 in the menu", true, SDL_SCANCODE_F7, false, "", false, true, false, 2, 1},
        {"minus in the menu", true, SDL_SCANCODE_MINUS, true, "", false, true, false, 1, 2},
        {"equals at full speed", false, SDL_SCANCODE_EQUALS, false, "", false, false, false, 1, 1},
        {"F2", true, SDL_SCANCODE_F2, false, "", false, true, true, 1, 1},
        {"Escape opens", false, SDL_SCANCODE_ESCAPE, false, "", false, true, false, 1, 1},
        {"F1 closes", true, SDL_SCANCODE_F1, false, "", false, false, false, 1, 1},
        {"Escape bound still closes", true, SDL_SCANCODE_ESCAPE, false, "lk=Escape", false, false, false, 1, 1},
        {"Tab opens", false, SDL_SCANCODE_TAB, false, "", false, true, false, 1, 1},
        {"Tab bound", false, SDL_SCANCODE_TAB, false, "hk=Tab", false, false, false, 1, 1},
        {"F5 in the menu saves nothing", true, SDL_SCANCODE_F5, false, "", false, true, false, 1, 1},
    };
    // The scope, runner and game are made anew inside the loop, so no binding, menu or slot change
    // carries from one row to the next.
    for (const auto& c : cases) {
        BindingsScope scope;
        if (!c.bind.empty()) {
            // Splits at the first '=': "lp=P" gives the control "lp" and the key text "P".
            const size_t equals = c.bind.find('=');
            port::ParseBinding(port::bindings(), port::DefaultControls(), "keyboard1", c.bind.substr(0, equals),
                               c.bind.substr(equals + 1));
        }
        auto runner = OpenTestSet();
        port::WindowedGame game(*runner, nullptr);
        // ToggleMenu opens the menu from closed, so rows with menu_open start with it shown and
        // the key is judged against that.
        if (c.menu_open) game.ToggleMenu();
        game.KeyDown(c.key, c.repeat, SDL_KMOD_NONE);
        EXPECT_EQ(runner->stopped != 0, c.stopped) << c.what;
        EXPECT_EQ(runner->menu.open, c.open) << c.what;
        EXPECT_EQ(runner->test_switch_held != 0, c.test_switch) << c.what;
        EXPECT_EQ(runner->menu.slot, c.slot) << c.what;
        EXPECT_EQ(runner->menu.SpeedDivisor(), c.divisor) << c.what;
    }
}

// With the menu closed, GUIDE opens it and RIGHT_STICK stops the game; with it open, LEFT_STICK
// closes it and RIGHT_STICK neither stops nor closes; START changes none of these.
TEST(WindowKeys, PadButtons) {
    const struct {
        SDL_GamepadButton button;
        bool menu_open, stopped, open;
    } cases[] = {
        {SDL_GAMEPAD_BUTTON_GUIDE, false, false, true},
        {SDL_GAMEPAD_BUTTON_LEFT_STICK, true, false, false},
        {SDL_GAMEPAD_BUTTON_RIGHT_STICK, false, true, false},
        {SDL_GAMEPAD_BUTTON_RIGHT_STICK, true, false, true},
        {SDL_GAMEPAD_BUTTON_START, false, false, false},  // given to the game
    };
    for (const auto& c : cases) {
        auto runner = OpenTestSet();
        port::WindowedGame game(*runner, nullptr);
        if (c.menu_open) game.ToggleMenu();
        game.PadButtonDown(c.button);
        // The button's enum value labels a failing row.
        EXPECT_EQ(runner->stopped != 0, c.stopped) << c.button;
        EXPECT_EQ(runner->menu.open, c.open) << c.button;
    }
}

// The slot and the speed show in the menu: after F7 or minus its picture is not the old one.
TEST(WindowKeys, MenuDrawnAgainAfterKeysThatChangeIt) {
    // F7 and F6 change the slot shown in the menu, minus the speed; each key gets its own runner
    // and game.
    for (SDL_Scancode key : {SDL_SCANCODE_F7, SDL_SCANCODE_F6, SDL_SCANCODE_MINUS}) {
        auto runner = OpenTestSet();
        port::WindowedGame game(*runner, nullptr);
        game.ToggleMenu();
        // The canvas holds one uint32_t per pixel, canvas_width times canvas_height of them.
        const std::vector<uint32_t> before = game.MenuCanvas();
        ASSERT_EQ(before.size(), size_t(game.canvas_width) * size_t(game.canvas_height));
        // Drawing twice with nothing changed must give the same picture, so the difference checked
        // below comes from the key and not from the drawing varying by itself.
        EXPECT_EQ(game.MenuCanvas(), before);
        game.KeyDown(key, false, SDL_KMOD_NONE);
        EXPECT_NE(game.MenuCanvas(), before) << key;
    }
}

}  // namespace
