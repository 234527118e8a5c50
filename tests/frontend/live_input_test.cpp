// The windowed run's live input: players' words from keys and pads, frame stepping on the
// left trigger, the Start+Back chord and its mask, and the menu's navigation.
#include <gtest/gtest.h>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/controls/bindings.h"
#include "frontend/live_input.h"

namespace {

using port::PadState;

// The menu and the game as the input sees them; counts what it was asked to do.
struct FakeTarget : port::InputTarget {
    // Flipped by ToggleMenu, and set false by MenuInput when close_on_input is on.
    bool open = false;
    bool stopped = false;
    // Lets a test act as a menu action that closes the menu.
    bool close_on_input = false;
    int toggles = 0, steps = 0, clears = 0;
    // The flags of each MenuInput call, in the order they came.
    std::vector<int> menu_flags;

    bool MenuOpen() const override { return open; }
    void ToggleMenu() override {
        open = !open;
        ++toggles;
    }
    void MenuInput(int flags) override {
        menu_flags.push_back(flags);
        if (close_on_input) open = false;
    }
    void ClearMenuMessage() override { ++clears; }
    bool Stopped() const override { return stopped; }
    void StepFrame() override { ++steps; }
};

// One pass's raw input: key state indexed by scancode, the Alt state, and pads in order, where pad
// 0 is player 1 and pad 1 is player 2.
struct Input {
    bool keys[SDL_SCANCODE_COUNT] = {};
    bool alt = false;
    std::vector<PadState> pads;

    port::InputSnapshot Snapshot() const {
        port::InputSnapshot snapshot;
        snapshot.keys = keys;
        snapshot.key_count = SDL_SCANCODE_COUNT;
        snapshot.alt = alt;
        snapshot.pads = pads;
        return snapshot;
    }
};

// Sets only the listed buttons and axes; all others keep PadState's defaults.
PadState Pad(std::initializer_list<SDL_GamepadButton> buttons, std::initializer_list<std::pair<int, int16_t>> axes = {}) {
    PadState pad;
    for (SDL_GamepadButton button : buttons) pad.buttons[button] = true;
    for (const auto& axis : axes) pad.axes[axis.first] = axis.second;
    return pad;
}

// An empty section gives plain defaults; otherwise one settings line is parsed over them.
port::Bindings Bound(const std::string& section, const std::string& key, const std::string& value) {
    port::Bindings bound;
    port::FillBindings(bound, port::DefaultControls());
    if (!section.empty()) port::ParseBinding(bound, port::DefaultControls(), section, key, value);
    return bound;
}

TEST(LiveInput, WordsFromKeysAndPads) {
    const struct {
        std::string what;
        std::vector<SDL_Scancode> keys;
        bool alt;
        std::vector<PadState> pads;
        port::Bindings bound;
        uint16_t p1, p2;
        bool service;
    } cases[] = {
        {"arrow and punch", {SDL_SCANCODE_UP, SDL_SCANCODE_A}, false, {}, Bound("", "", ""), 0x018, 0, false},
        {"Return is start", {SDL_SCANCODE_RETURN}, false, {}, Bound("", "", ""), 0x400, 0, false},
        {"Return bound", {SDL_SCANCODE_RETURN}, false, {}, Bound("keyboard2", "hk", "Return"), 0, 0x200, false},
        {"service key", {SDL_SCANCODE_9, SDL_SCANCODE_5}, false, {}, Bound("", "", ""), 0x800, 0, true},
        {"9 bound", {SDL_SCANCODE_9}, false, {}, Bound("keyboard1", "lk", "9"), 0x080, 0, false},
        {"Alt held", {SDL_SCANCODE_UP, SDL_SCANCODE_RETURN}, true, {}, Bound("", "", ""), 0, 0, false},
        {"two pads",
         {},
         false,
         {Pad({SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_WEST}), Pad({SDL_GAMEPAD_BUTTON_SOUTH})},
         Bound("", "", ""),
         0x011,
         0x080,
         false},
        {"a third pad plays no part",
         {},
         false,
         {Pad({}), Pad({}), Pad({SDL_GAMEPAD_BUTTON_START})},
         Bound("", "", ""),
         0,
         0,
         false},
        {"stick and right trigger",
         {},
         false,
         {Pad({}, {{SDL_GAMEPAD_AXIS_LEFTX, -20000}, {SDL_GAMEPAD_AXIS_LEFTY, 20000},
                   {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16001}})},
         Bound("", "", ""),
         0x206,
         0,
         false},
        {"at the threshold nothing",
         {},
         false,
         {Pad({}, {{SDL_GAMEPAD_AXIS_LEFTX, 16000}, {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 16000}})},
         Bound("", "", ""),
         0,
         0,
         false},
        {"pad binding removed", {}, false, {Pad({SDL_GAMEPAD_BUTTON_WEST})}, Bound("gamepad1", "lp", "none"), 0, 0,
         false},
    };
    // A fresh LiveInput and target for each case, so no held state from an earlier case counts.
    // For example, the left stick at -20000 and 20000 gives two direction bits, 0x002 and 0x004,
    // and the right trigger past 16000 gives 0x200, so 0x206; at exactly 16000 nothing is set, so
    // the threshold is strictly above.
    for (const auto& c : cases) {
        Input input;
        for (SDL_Scancode key : c.keys) input.keys[key] = true;
        input.alt = c.alt;
        input.pads = c.pads;
        FakeTarget target;
        port::LiveInput live;
        live.Pass(input.Snapshot(), c.bound, target);
        EXPECT_EQ(live.words[0], c.p1) << c.what;
        EXPECT_EQ(live.words[1], c.p2) << c.what;
        EXPECT_EQ(live.service, c.service) << c.what;
    }
}

TEST(LiveInput, AltKeepsTheServiceKey) {
    Input input;
    input.keys[SDL_SCANCODE_9] = true;
    FakeTarget target;
    port::LiveInput live;
    const port::Bindings bound = Bound("", "", "");
    // The first pass presses 9 and turns on service; the second releases 9 but holds Alt, and
    // service stays on; only the third, without Alt, turns it off.
    live.Pass(input.Snapshot(), bound, target);
    input.keys[SDL_SCANCODE_9] = false;
    input.alt = true;
    live.Pass(input.Snapshot(), bound, target);
    EXPECT_TRUE(live.service);
    input.alt = false;
    live.Pass(input.Snapshot(), bound, target);
    EXPECT_FALSE(live.service);
}

// Passes (from 1) at which a held left trigger stepped a frame.
std::vector<int> StepPasses(bool stopped, bool menu_open, const port::Bindings& bound, int passes) {
    // Only pad 0 is present, with its left trigger held well past the threshold on every pass.
    Input input;
    input.pads = {Pad({}, {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 30000}})};
    FakeTarget target;
    target.stopped = stopped;
    target.open = menu_open;
    port::LiveInput live;
    std::vector<int> stepped;
    for (int pass = 1; pass <= passes; ++pass) {
        const int before = target.steps;
        live.Pass(input.Snapshot(), bound, target);
        if (target.steps != before) stepped.push_back(pass);
    }
    return stepped;
}

TEST(LiveInput, LeftTriggerStepsWhileStopped) {
    const port::Bindings defaults = Bound("", "", "");
    // Held left trigger while stopped: one step at once, none until pass 28, then one every four
    // passes. Not stopped, or the menu open, gives no steps. Binding lefttrigger to player 2's lp
    // takes it from stepping.
    EXPECT_EQ(StepPasses(true, false, defaults, 40), (std::vector<int>{1, 28, 32, 36, 40}));
    EXPECT_EQ(StepPasses(false, false, defaults, 40), std::vector<int>{});
    EXPECT_EQ(StepPasses(true, true, defaults, 40), std::vector<int>{});
    EXPECT_EQ(StepPasses(true, false, Bound("gamepad2", "lp", "lefttrigger"), 40), std::vector<int>{});

    // Let go and hold again: a frame at once.
    Input input;
    FakeTarget target;
    target.stopped = true;
    port::LiveInput live;
    // Passes 1 and 4 step; pass 2 is a held trigger too early to repeat, and pass 3 releases it,
    // so the hold at pass 4 steps at once.
    for (int16_t trigger : {30000, 30000, 0, 30000}) {
        input.pads = {Pad({}, {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, trigger}})};
        live.Pass(input.Snapshot(), defaults, target);
    }
    EXPECT_EQ(target.steps, 2);
}

TEST(LiveInput, ChordOpensTheMenuOnceAndMasksWhatWasHeld) {
    const port::Bindings defaults = Bound("", "", "");
    const PadState chord_and_right = Pad({SDL_GAMEPAD_BUTTON_START, SDL_GAMEPAD_BUTTON_BACK,
                                          SDL_GAMEPAD_BUTTON_DPAD_RIGHT});
    const PadState right = Pad({SDL_GAMEPAD_BUTTON_DPAD_RIGHT});
    const PadState right_and_kick = Pad({SDL_GAMEPAD_BUTTON_DPAD_RIGHT, SDL_GAMEPAD_BUTTON_SOUTH});
    const struct {
        PadState pad;
        bool open;
        int toggles;
        uint16_t p1;
    } passes[] = {
        {chord_and_right, true, 1, 0},    // opens; what is held is kept from the game
        {chord_and_right, true, 1, 0},    // held on: no second toggle
        {right, true, 1, 0},              // still held: still masked
        {right_and_kick, true, 1, 0x080}, // a new press goes through
        {Pad({}), true, 1, 0},            // released: the mask is gone
        {right, true, 1, 0x001},
        {chord_and_right, false, 2, 0},   // the chord again closes the menu
        {Pad({}), false, 2, 0},
    };
    // One LiveInput and target across all passes, since the mask and the toggle depend on what was
    // held on the pass before.
    FakeTarget target;
    port::LiveInput live;
    Input input;
    int pass = 0;
    for (const auto& p : passes) {
        input.pads = {p.pad};
        live.Pass(input.Snapshot(), defaults, target);
        ++pass;
        EXPECT_EQ(target.open, p.open) << "pass " << pass;
        EXPECT_EQ(target.toggles, p.toggles) << "pass " << pass;
        EXPECT_EQ(live.words[0], p.p1) << "pass " << pass;
    }
    // With the chord held the menu gets no navigation; new presses clear its message.
    EXPECT_EQ(target.menu_flags, (std::vector<int>{port::MenuNav::Confirm, port::MenuNav::Right}));
    // Every new press while the menu was open brought a flag, so the message was never cleared.
    EXPECT_EQ(target.clears, 0);
}

TEST(LiveInput, MenuNavigationOnNewFlagsOnly) {
    const port::Bindings defaults = Bound("", "", "");
    FakeTarget target;
    target.open = true;
    port::LiveInput live;
    Input input;
    // Clears every key before setting the listed ones, so each pass holds only what it names.
    const auto pass = [&](std::initializer_list<SDL_Scancode> keys, std::vector<PadState> pads = {}) {
        for (bool& key : input.keys) key = false;
        for (SDL_Scancode key : keys) input.keys[key] = true;
        input.pads = std::move(pads);
        live.Pass(input.Snapshot(), defaults, target);
    };
    pass({SDL_SCANCODE_DOWN});
    pass({SDL_SCANCODE_DOWN});                       // held: nothing new
    pass({SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE});   // Space chooses
    pass({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_Z});  // back; the kick is a new press but a flag came
    pass({SDL_SCANCODE_X});                          // a press that navigates nothing: message cleared
    pass({}, {Pad({}), Pad({}), Pad({SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_DPAD_UP})});  // any pad navigates
    // Down is sent once though held for three passes; the third pad's East and Up come as one
    // word, Up | Back.
    EXPECT_EQ(target.menu_flags, (std::vector<int>{port::MenuNav::Down, port::MenuNav::Confirm, port::MenuNav::Back,
                                                   port::MenuNav::Up | port::MenuNav::Back}));
    // The one clear is from X, a new press with no navigation.
    EXPECT_EQ(target.clears, 1);

    // An action that closes the menu keeps what was held from the game until released.
    target.close_on_input = true;
    // MenuInput closes the menu here, but A, held as it closed, stays out of player 1's word until
    // it is released.
    pass({SDL_SCANCODE_RETURN, SDL_SCANCODE_A});
    EXPECT_FALSE(target.open);
    EXPECT_EQ(live.words[0], 0);
    pass({SDL_SCANCODE_A});
    EXPECT_EQ(live.words[0], 0);
    pass({});
    pass({SDL_SCANCODE_A});
    // After a release and a new press, A reaches the game as 0x010.
    EXPECT_EQ(live.words[0], 0x010);
}

}  // namespace
