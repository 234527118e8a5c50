/*
 * Turns script characters into SDL input: key and text-input events pushed onto the event queue
 * for the window, and button states set on a virtual joystick. The joystick exists only between
 * attach_gamepad and close, which the destructor also calls. Until it exists, gamepad characters
 * do nothing.
 */
#include "launcher/script_input.h"

#include <array>

namespace {

// A script character with the key it stands for and the modifier held while it is down; only 'f'
// carries Ctrl.
struct KeyStep {
    char character;
    SDL_Scancode scancode;
    SDL_Keycode key;
    SDL_Keymod mod;
};

constexpr KeyStep kKeys[] = {
    {'u', SDL_SCANCODE_UP, SDLK_UP, SDL_KMOD_NONE},
    {'d', SDL_SCANCODE_DOWN, SDLK_DOWN, SDL_KMOD_NONE},
    {'l', SDL_SCANCODE_LEFT, SDLK_LEFT, SDL_KMOD_NONE},
    {'r', SDL_SCANCODE_RIGHT, SDLK_RIGHT, SDL_KMOD_NONE},
    {'e', SDL_SCANCODE_RETURN, SDLK_RETURN, SDL_KMOD_NONE},
    {'s', SDL_SCANCODE_SPACE, SDLK_SPACE, SDL_KMOD_NONE},
    {'x', SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, SDL_KMOD_NONE},
    {'f', SDL_SCANCODE_F, SDLK_F, SDL_KMOD_LCTRL},
};

// Gamepad characters and the virtual gamepad's button numbers.
constexpr struct {
    char character;
    // Must stay below the 26 buttons that attach_gamepad declares.
    int button;
} kButtons[] = {
    {'U', 11}, {'D', 12}, {'L', 13}, {'R', 14}, {'A', 0}, {'B', 1}, {'[', 9}, {']', 10},
};

// One text per character value: pushed events keep pointing at these.
const std::array<std::array<char, 2>, 256>& typed_texts() {
    // Built on first call: entry c is c followed by a terminator, so an event's text stays valid
    // after type returns.
    static const auto texts = [] {
        std::array<std::array<char, 2>, 256> table{};
        for (int c = 0; c < 256; ++c) table[size_t(c)] = {char(c), '\0'};
        return table;
    }();
    return texts;
}

}  // namespace

bool ScriptInput::uses_gamepad(const std::string& script) {
    return script.find_first_of("UDLRAB[]") != std::string::npos;
}

bool ScriptInput::attach_gamepad(std::string& message) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = sizeof(desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.vendor_id = 1;
    desc.product_id = 1;
    desc.naxes = 6;
    desc.nbuttons = 26;
    desc.name = "Test gamepad";
    virtual_id_ = SDL_AttachVirtualJoystick(&desc);
    // A zero ID is the failure value; virtual_id_ then stays 0, so close detaches nothing.
    if (virtual_id_ == 0) {
        message = std::string("SDL_AttachVirtualJoystick: ") + SDL_GetError();
        return false;
    }
    joystick_ = SDL_OpenJoystick(virtual_id_);
    // The joystick stays attached on this failure, and close still detaches it by virtual_id_.
    if (!joystick_) {
        message = std::string("SDL_OpenJoystick: ") + SDL_GetError();
        return false;
    }
    return true;
}

void ScriptInput::press(char character, bool down) {
    for (const KeyStep& step : kKeys) {
        if (step.character != character) continue;
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.windowID = SDL_GetWindowID(window_);
        event.key.scancode = step.scancode;
        event.key.key = step.key;
        event.key.mod = down ? step.mod : SDL_KMOD_NONE;  // Ctrl+F lets go of Ctrl as well
        event.key.down = down;
        SDL_PushEvent(&event);
        return;
    }
    // Reached only for characters that have no key; each matching button is set, but only once a
    // joystick is open.
    for (const auto& step : kButtons)
        if (step.character == character && joystick_)
            SDL_SetJoystickVirtualButton(joystick_, step.button, down);
}

void ScriptInput::type(char character) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.windowID = SDL_GetWindowID(window_);
    // The unsigned cast makes bytes above 127 index slots 128 to 255 rather than a negative slot.
    event.text.text = typed_texts()[static_cast<unsigned char>(character)].data();
    SDL_PushEvent(&event);
}

void ScriptInput::close() {
    if (joystick_) SDL_CloseJoystick(joystick_);
    joystick_ = nullptr;
    if (virtual_id_ != 0) SDL_DetachVirtualJoystick(virtual_id_);
    virtual_id_ = 0;
}
