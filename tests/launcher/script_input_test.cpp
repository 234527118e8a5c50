// The --press script's characters as the SDL events and gamepad buttons they make.
#include "launcher/script_input.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks ScriptInput against a live SDL started on the dummy video driver: which script characters
// ask for a gamepad, which push one key event per press or release, how typed characters become
// text-input events, and that the virtual gamepad it attaches reports its buttons. The fixture
// starts SDL before each test and quits it after, so no joysticks or queued events carry over.
// Results are read back by draining SDL's event queue right after each call, so one step's events
// never mix into the next check.
class ScriptInputTest : public testing::Test {
  protected:
    void SetUp() override {
        // Key events need the video subsystem; the dummy driver has no display.
        ASSERT_TRUE(SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy"));
        // The gamepad subsystem is started too, so attach_gamepad can register its virtual
        // joystick; a failed init stops the test before any ScriptInput call.
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // The key and text events waiting, all of them (SDL polls up to where it last pumped).
    static std::vector<SDL_Event> Drain() {
        std::vector<SDL_Event> events;
        SDL_Event event;
        // Other event types that SDL queues are dropped, so the counts asserted below see only
        // what ScriptInput pushed.
        while (SDL_PollEvent(&event))
            if (event.type == SDL_EVENT_KEY_DOWN || event.type == SDL_EVENT_KEY_UP ||
                event.type == SDL_EVENT_TEXT_INPUT)
                events.push_back(event);
        return events;
    }
};

TEST_F(ScriptInputTest, GamepadCharactersAreTheOnlyOnesThatAskForTheGamepad) {
    // A script asks for the gamepad as soon as one upper-case letter or bracket appears, as in
    // "2A" or "x]"; lower-case letters, digits and quotes alone, and the empty script, do not.
    const struct {
        const char* script;
        bool gamepad;
    } cases[] = {{"udlresxf0123\"abc\"", false},
                 {"U", true},
                 {"2A", true},
                 {"x]", true},
                 {"[", true},
                 {"B", true},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ScriptInput::uses_gamepad(c.script), c.gamepad) << c.script;
}

TEST_F(ScriptInputTest, KeyboardCharactersPushKeyEvents) {
    ScriptInput input(nullptr);
    const struct {
        char character;
        SDL_Scancode scancode;
        SDL_Keycode key;
        SDL_Keymod mod;
    } cases[] = {
        {'u', SDL_SCANCODE_UP, SDLK_UP, 0},         {'d', SDL_SCANCODE_DOWN, SDLK_DOWN, 0},
        {'l', SDL_SCANCODE_LEFT, SDLK_LEFT, 0},     {'r', SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0},
        {'e', SDL_SCANCODE_RETURN, SDLK_RETURN, 0}, {'s', SDL_SCANCODE_SPACE, SDLK_SPACE, 0},
        {'x', SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0}, {'f', SDL_SCANCODE_F, SDLK_F, SDL_KMOD_LCTRL},
    };
    for (const auto& c : cases) {
        for (bool down : {true, false}) {
            input.press(c.character, down);
            // Draining after every single press is what lets the test demand exactly one event, a
            // down and then an up for each character.
            const std::vector<SDL_Event> events = Drain();
            ASSERT_EQ(events.size(), 1u) << c.character;
            const SDL_Event& event = events[0];
            EXPECT_EQ(event.type, down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP) << c.character;
            EXPECT_EQ(event.key.scancode, c.scancode) << c.character;
            EXPECT_EQ(event.key.key, c.key) << c.character;
            // Ctrl is let go of with F: nothing stays held after the step.
            EXPECT_EQ(event.key.mod, down ? c.mod : SDL_KMOD_NONE) << c.character;
            EXPECT_EQ(event.key.down, down) << c.character;
        }
    }
    // None of these four is among the keyboard characters above, and no gamepad is attached here,
    // so even 'A' pushes nothing.
    for (char quiet : {'2', '"', 'q', 'A'}) input.press(quiet, true);
    EXPECT_TRUE(Drain().empty()) << "characters without a key push nothing";
}

TEST_F(ScriptInputTest, TypedTextOutlivesThePush) {
    ScriptInput input(nullptr);
    input.type('a');
    input.type('"');
    // A byte above 0x7F is passed through as well and must come back as the same one-byte text.
    input.type('\xE9');
    // All three are drained only after the last push, so each event's text must still hold its own
    // character, in the order typed.
    const std::vector<SDL_Event> events = Drain();
    const char* texts[] = {"a", "\"", "\xE9"};
    ASSERT_EQ(events.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].type, SDL_EVENT_TEXT_INPUT);
        EXPECT_STREQ(events[i].text.text, texts[i]);
    }
}

TEST_F(ScriptInputTest, VirtualGamepadPressesItsButtons) {
    ScriptInput input(nullptr);
    std::string message;
    ASSERT_TRUE(input.attach_gamepad(message)) << message;
    SDL_Joystick* joystick = input.joystick();
    ASSERT_NE(joystick, nullptr);
    // The name, 6 axes and 26 buttons are what attach_gamepad registered for the virtual device.
    EXPECT_STREQ(SDL_GetJoystickName(joystick), "Test gamepad");
    EXPECT_TRUE(SDL_IsGamepad(SDL_GetJoystickID(joystick)));
    EXPECT_EQ(SDL_GetNumJoystickAxes(joystick), 6);
    EXPECT_EQ(SDL_GetNumJoystickButtons(joystick), 26);

    const struct {
        char character;
        SDL_GamepadButton button;
    } cases[] = {{'U', SDL_GAMEPAD_BUTTON_DPAD_UP},       {'D', SDL_GAMEPAD_BUTTON_DPAD_DOWN},
                 {'L', SDL_GAMEPAD_BUTTON_DPAD_LEFT},     {'R', SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
                 {'A', SDL_GAMEPAD_BUTTON_SOUTH},         {'B', SDL_GAMEPAD_BUTTON_EAST},
                 {'[', SDL_GAMEPAD_BUTTON_LEFT_SHOULDER}, {']', SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER}};
    // Buttons are read through an opened SDL_Gamepad; SDL_UpdateGamepads after each press makes
    // the new state readable at once.
    SDL_Gamepad* gamepad = SDL_OpenGamepad(SDL_GetJoystickID(joystick));
    ASSERT_NE(gamepad, nullptr) << SDL_GetError();
    for (const auto& c : cases) {
        for (bool down : {true, false}) {
            input.press(c.character, down);
            SDL_UpdateGamepads();
            EXPECT_EQ(SDL_GetGamepadButton(gamepad, c.button), down) << c.character;
        }
    }
    SDL_CloseGamepad(gamepad);
    // The gamepad handle is closed before close() detaches the device it was opened on.
    input.close();
    int count = 0;
    // SDL_GetJoysticks returns an allocated list, freed at once; only the count it reports is
    // checked.
    SDL_free(SDL_GetJoysticks(&count));
    EXPECT_EQ(count, 0) << "closing detaches the virtual gamepad";
}

}  // namespace
