// A binding waiting for its input: App's event filter given keys, buttons, triggers and other
// events, the bindings and settings.ini after each; and a change while the game runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/app.h"
#include "launcher/support/sandbox.h"

using namespace launchertest;
using port::PadBinding;

namespace {

constexpr int kUp = 0, kLk = 7;
constexpr PadBinding kSouth{SDL_GAMEPAD_BUTTON_SOUTH, -1};

SDL_Event key_down(SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = code;
    event.key.down = true;
    event.key.repeat = repeat;
    return event;
}

SDL_Event button_down(Uint8 button) {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    event.gbutton.button = button;
    event.gbutton.down = true;
    return event;
}

SDL_Event axis_motion(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    event.gaxis.axis = axis;
    event.gaxis.value = value;
    return event;
}

SDL_Event mouse_motion() {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    return event;
}

TEST(BindingCapture, EventsWhileABindingWaits) {
    constexpr int32_t kArrow = SDL_SCANCODE_UP;
    constexpr PadBinding kDpad{SDL_GAMEPAD_BUTTON_DPAD_UP, -1}, kNone{-1, -1};
    const struct {
        const char* what;
        bool gamepad;  // the gamepad binding waits, else the key
        SDL_Event event;
        bool used;
        bool still_waiting;
        bool release_wait;
        int32_t key;     // player 1's up key afterwards
        PadBinding pad;  // player 1's up gamepad binding afterwards
    } cases[] = {
        {"Space", false, key_down(SDL_SCANCODE_SPACE), true, false, false, SDL_SCANCODE_SPACE, kDpad},
        {"a repeat", false, key_down(SDL_SCANCODE_SPACE, true), true, true, false, kArrow, kDpad},
        {"Escape", false, key_down(SDL_SCANCODE_ESCAPE), true, false, false, kArrow, kDpad},
        {"Backspace", false, key_down(SDL_SCANCODE_BACKSPACE), true, false, false, 0, kDpad},
        {"a button for a key", false, button_down(SDL_GAMEPAD_BUTTON_SOUTH), true, false, true, kArrow, kDpad},
        {"a trigger for a key", false, axis_motion(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 30000), false, true, false, kArrow,
         kDpad},
        {"the mouse", false, mouse_motion(), false, true, false, kArrow, kDpad},
        {"Delete for a pad", true, key_down(SDL_SCANCODE_DELETE), true, false, false, kArrow, kNone},
        {"a letter for a pad", true, key_down(SDL_SCANCODE_Q), true, true, false, kArrow, kDpad},
        {"Escape for a pad", true, key_down(SDL_SCANCODE_ESCAPE), true, false, false, kArrow, kDpad},
        {"the south button", true, button_down(SDL_GAMEPAD_BUTTON_SOUTH), true, false, true, kArrow, kSouth},
        {"the left trigger", true, axis_motion(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 16001), true, false, true, kArrow,
         {-1, SDL_GAMEPAD_AXIS_LEFT_TRIGGER}},
        {"a trigger at 16000", true, axis_motion(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16000), false, true, false, kArrow,
         kDpad},
        {"a stick", true, axis_motion(SDL_GAMEPAD_AXIS_LEFTY, 32767), false, true, false, kArrow, kDpad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        App app(nullptr);
        app.capture_slot = kUp;
        app.capture_gamepad = c.gamepad;
        EXPECT_EQ(app.handle_event(c.event), c.used);
        EXPECT_EQ(app.capture_slot, c.still_waiting ? kUp : -1);
        EXPECT_EQ(app.gamepad_release_wait, c.release_wait);
        EXPECT_EQ(app.bindings.keys[0][kUp], c.key);
        EXPECT_EQ(app.bindings.pads[0][kUp], c.pad);
        // The south button was light kick's: it takes the dpad's up in exchange.
        EXPECT_EQ(app.bindings.pads[0][kLk], c.pad == kSouth ? kDpad : kSouth);
        // Only a change is written, and then the file holds what the page shows.
        const bool changed = c.key != kArrow || c.pad != kDpad;
        EXPECT_EQ(app.settings_ini.get("keyboard1", "up").empty(), !changed);
        const ControlBindings read = read_control_bindings(app.settings_ini.path(), *app.profile->controls);
        EXPECT_EQ(read.keys[0][kUp], c.key);
        EXPECT_EQ(read.pads[0][kUp], c.pad);
    }
}

// The game writes settings.ini from its own menu while it runs: a binding changed in the
// launcher meanwhile goes onto the file as the game left it.
TEST(BindingCapture, AChangeWhileTheGameRunsKeepsTheGamesOwnChanges) {
    Sandbox sandbox;
    App app(nullptr);
    std::string message;
    // Its output away from the test's own, which the test runner waits on.
    ASSERT_TRUE(app.game.start("/bin/sleep", {"5"}, sandbox.root(), message, sandbox.root() + "/game.log"))
        << message;
    write_text(sandbox.data() + "/settings.ini", "[features]\npreset=custom\nfree_play=1\n");
    app.capture_slot = kUp;
    EXPECT_TRUE(app.handle_event(key_down(SDL_SCANCODE_W)));
    ornast::Ini written(app.settings_ini.path());
    written.load();
    EXPECT_EQ(written.get("features", "free_play"), "1");
    EXPECT_EQ(written.get("features", "preset"), "custom");
    EXPECT_EQ(written.get("keyboard1", "up"), "W");
}

}  // namespace
