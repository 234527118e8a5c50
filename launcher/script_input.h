#pragma once
#include <SDL3/SDL.h>

#include <string>

// Feeds the --press script's characters into the launcher as SDL events: keyboard keys for
// the window, typed text, and the buttons of a virtual gamepad named "Test gamepad".
class ScriptInput {
  public:
    explicit ScriptInput(SDL_Window* window) : window_(window) {}
    ~ScriptInput() { close(); }
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

    // True when the script holds a character that a gamepad presses (U D L R A B [ ]).
    static bool uses_gamepad(const std::string& script);

    // Attaches and opens the virtual gamepad. False with `message` set when SDL refuses.
    bool attach_gamepad(std::string& message);

    // Presses (down) or releases one character's key or button; others do nothing.
    void press(char character, bool down);

    // Types one character as text input for the window.
    void type(char character);

    // Closes and detaches the virtual gamepad; done before SDL shuts down.
    void close();

    SDL_Joystick* joystick() const { return joystick_; }

  private:
    SDL_Window* window_;
    SDL_JoystickID virtual_id_ = 0;
    SDL_Joystick* joystick_ = nullptr;
};
