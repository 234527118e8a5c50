/*
 * Draws the Controllers page and edits the bindings it shows. draw_controllers_page opens every
 * connected gamepad first, then draws the connected list, the live test card, the binding card and
 * the profile's help card. Clicking a binding slot sets capture_slot and capture_gamepad.
 * take_captured_input then turns the next fitting key, gamepad button or trigger into a binding
 * through assign_binding, which saves it, and sets capture_slot back to -1, meaning nothing waits.
 * selected_player picks whose bindings are shown and edited, and test_gamepad is an index into the
 * connected list.
 */
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/animation.h"
#include "launcher/app.h"
#include "launcher/card.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

namespace {

// Only the first four connected gamepads get a row; the rest are not listed.
constexpr int kListedGamepads = 4;
// Buttons numbered 0 up to 25 are polled for the test card.
constexpr int kTestedButtons = 26;
constexpr Sint16 kTriggerPressed = 16000;  // a trigger above this is pressed
constexpr float kColumn = 180;             // from the keyboard column to the gamepad column

// A copy of SDL's list of connected gamepad IDs; the array SDL hands back is freed here, and a
// failed query gives an empty list.
std::vector<SDL_JoystickID> connected_gamepads() {
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    std::vector<SDL_JoystickID> list;
    if (ids) list.assign(ids, ids + count);
    SDL_free(ids);
    return list;
}

// The held buttons' names, two spaces apart, with "?" for one SDL cannot name, or a prompt when
// none is held.
std::string held_buttons(SDL_Gamepad* gamepad) {
    std::string text;
    for (int b = 0; b < kTestedButtons; ++b) {
        if (!SDL_GetGamepadButton(gamepad, SDL_GamepadButton(b))) continue;
        const char* name = SDL_GetGamepadStringForButton(SDL_GamepadButton(b));
        if (!text.empty()) text += "  ";
        text += name ? name : "?";
    }
    return text.empty() ? "(press any button)" : text;
}

std::string stick_positions(SDL_Gamepad* gamepad) {
    float axis[4];
    // Each raw axis value is divided by 32767, so a full push reads about +1.00 or -1.00; SDL's
    // first four axes are left x and y, then right x and y, as printed.
    for (int a = 0; a < 4; ++a) axis[a] = float(SDL_GetGamepadAxis(gamepad, SDL_GamepadAxis(a))) / 32767.0f;
    char text[96];
    std::snprintf(text, sizeof(text), "left %+.2f %+.2f   right %+.2f %+.2f", axis[0], axis[1], axis[2], axis[3]);
    return text;
}

// One text for a single player, else the one naming the gamepad that goes with the selected
// player.
const char* binding_help(int player, int players) {
    if (players < 2)
        return "The keyboard and the gamepad. Click a button here, then press the key or the gamepad "
               "button for it.";
    return player == 0 ? "The keyboard and the first gamepad. Click a button here, then press the key or "
                         "the gamepad button for it."
                       : "The keyboard and the second gamepad. Click a button here, then press the key or "
                         "the gamepad button for it.";
}

}  // namespace

void App::save_control_bindings() {
    write_control_bindings(settings_ini, bindings, *profile->controls);
    save_settings_ini();
}

// prepare_settings_change runs before the binding changes, and the settings are written and saved
// after each assignment, so every one persists at once.
void App::assign_binding(int player, bool gamepad, int control, int32_t key, port::PadBinding pad) {
    prepare_settings_change();
    if (gamepad)
        assign_pad(bindings, *profile->controls, player, control, pad);
    else
        assign_key(bindings, *profile->controls, player, control, key);
    save_control_bindings();
}

bool App::take_captured_input(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN: {
            // Held-key repeats are swallowed, so one press cannot assign twice or end the wait
            // early.
            if (event.key.repeat) return true;
            const SDL_Scancode code = event.key.scancode;
            // Backspace or Delete clears whichever side waits, with key 0 or an empty gamepad
            // binding. During a gamepad wait every other key but Escape is swallowed and the wait
            // goes on. Escape ends any wait unchanged, and any other named key is bound on the
            // keyboard side.
            if (code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_DELETE)
                assign_binding(selected_player, capture_gamepad, capture_slot, 0, {});
            else if (code == SDL_SCANCODE_UNKNOWN || (capture_gamepad && code != SDL_SCANCODE_ESCAPE))
                return true;  // the wait goes on
            else if (code != SDL_SCANCODE_ESCAPE)
                assign_binding(selected_player, false, capture_slot, code, {});
            // Every path that reaches here ends the wait.
            capture_slot = -1;
            return true;
        }
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
            // A gamepad button binds only during a gamepad wait; during a keyboard wait it ends
            // the wait with no change. In both cases gamepad_release_wait is set.
            if (capture_gamepad)
                assign_binding(selected_player, true, capture_slot, 0, {event.gbutton.button, -1});
            capture_slot = -1;
            gamepad_release_wait = true;
            return true;
        case SDL_EVENT_GAMEPAD_AXIS_MOTION: {
            const int axis = event.gaxis.axis;
            // Only a left or right trigger pushed past kTriggerPressed binds, stored as that axis
            // with button -1. Any other motion, or any motion during a keyboard wait, returns
            // false so the event is not taken.
            if (!capture_gamepad || event.gaxis.value <= kTriggerPressed ||
                (axis != SDL_GAMEPAD_AXIS_LEFT_TRIGGER && axis != SDL_GAMEPAD_AXIS_RIGHT_TRIGGER))
                return false;
            assign_binding(selected_player, true, capture_slot, 0, {-1, axis});
            capture_slot = -1;
            gamepad_release_wait = true;
            return true;
        }
        default:
            return false;
    }
}

void App::draw_controllers_page(float width) {
    const Palette& p = palette();
    draw_text("Controllers", true, p.text, 28);
    gap(8);
    draw_text("The keyboard always works. Gamepads show up here when connected; press buttons and move the "
              "sticks to check they work.",
              false, p.text_muted, 15, std::min(scaled(620), width));
    gap(26);
    // Opening first lets draw_test_card find the gamepad through SDL_GetGamepadFromID in this same
    // frame.
    open_gamepads();
    draw_connected_card(width);
    draw_test_card(width);
    draw_binding_card(width);
    if (!profile->help.empty()) {
        Card card = begin_card(profile->help_heading.c_str(), width);
        for (size_t i = 0; i < profile->help.size(); ++i) {
            if (i > 0) row_divider(width);
            card_row(card, profile->help[i].title.c_str(), profile->help[i].text.c_str(), 0, 0);
        }
        card.end();
    }
}

// Every connected gamepad is opened, so that its buttons reach the event filter; those that
// went away are let go.
void App::open_gamepads() {
    // Handles of gamepads no longer connected are closed and dropped before new ones are opened.
    std::erase_if(opened_gamepads, [](SDL_Gamepad* gamepad) {
        if (SDL_GamepadConnected(gamepad)) return false;
        SDL_CloseGamepad(gamepad);
        return true;
    });
    for (SDL_JoystickID id : connected_gamepads()) {
        const bool open = std::any_of(opened_gamepads.begin(), opened_gamepads.end(),
                                      [id](SDL_Gamepad* gamepad) { return SDL_GetGamepadID(gamepad) == id; });
        if (open) continue;
        // A gamepad that fails to open is skipped here and tried again at the next call.
        if (SDL_Gamepad* gamepad = SDL_OpenGamepad(id)) opened_gamepads.push_back(gamepad);
    }
}

void App::draw_connected_card(float width) {
    const std::vector<SDL_JoystickID> gamepads = connected_gamepads();
    Card card = begin_card("CONNECTED", width);
    if (gamepads.empty()) card_row(card, "No controllers connected", "", 0, 0);
    // At most kListedGamepads rows; with none connected, the single row above stands alone.
    for (int i = 0; i < std::min(int(gamepads.size()), kListedGamepads); ++i) {
        if (i > 0) row_divider(width);
        // Each row pushes its index so the "test" buttons of different rows get distinct IDs.
        ImGui::PushID(i);
        const char* name = SDL_GetGamepadNameForID(gamepads[size_t(i)]);
        const std::string subtitle = "Controller " + std::to_string(i + 1);
        card_row(card, name ? name : "?", subtitle.c_str(), 110, 36, [&] {
            const bool testing = i == test_gamepad;
            // The button stores the row's index, not the joystick ID, so another gamepad is tested
            // once earlier ones disconnect and the list shifts.
            if (button({testing ? "Testing" : "Test", "test"},
                       testing ? ButtonKind::primary : ButtonKind::secondary, true, scaled(110), scaled(36)))
                test_gamepad = i;
        });
        ImGui::PopID();
    }
    card.end();
    gap(24);
}

// The test gamepad's held buttons and stick positions, live.
void App::draw_test_card(float width) {
    const std::vector<SDL_JoystickID> gamepads = connected_gamepads();
    if (gamepads.empty()) return;
    // test_gamepad is clamped to the last listed gamepad: with test_gamepad 2 and two connected,
    // index 1 is tested.
    const SDL_JoystickID id = gamepads[size_t(std::min(test_gamepad, int(gamepads.size()) - 1))];
    SDL_Gamepad* gamepad = SDL_GetGamepadFromID(id);  // opened by open_gamepads when it could be
    // A gamepad that open_gamepads could not open gives no card.
    if (!gamepad) return;
    Card card = begin_card("TEST", width);
    card_row(card, "Buttons", held_buttons(gamepad).c_str(), 0, 0);
    row_divider(width);
    card_row(card, "Sticks", stick_positions(gamepad).c_str(), 0, 0);
    card.end();
    gap(24);
    keep_animating(2);
}

void App::draw_binding_card(float width) {
    const Palette& p = palette();
    const port::ControlsTable& table = *profile->controls;
    const int players = std::min(table.player_count, ControlBindings::kPlayers);
    draw_text("BUTTONS", true, p.text_muted, 12.5f);
    gap(10);
    // A click anywhere ends a wait; one on another slot starts that one's below.
    if (capture_slot >= 0 && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) capture_slot = -1;
    // Player buttons appear only with two or more players, and switching players ends any wait;
    // the reset button follows on the same line.
    if (players >= 2) {
        for (int player = 0; player < players; ++player) {
            if (player > 0) ImGui::SameLine(0, scaled(8));
            const std::string label = "Player " + std::to_string(player + 1);
            if (button(label.c_str(), player == selected_player ? ButtonKind::primary : ButtonKind::secondary,
                       true, scaled(110), scaled(36))) {
                selected_player = player;
                capture_slot = -1;
            }
        }
        ImGui::SameLine(0, scaled(8));
    }
    // Restores the selected player's defaults, ends any wait and saves, with
    // prepare_settings_change first as in assign_binding.
    if (button("Back to the usual layout", ButtonKind::ghost, true, scaled(200), scaled(36))) {
        prepare_settings_change();
        reset_player_bindings(bindings, table, selected_player);
        capture_slot = -1;
        save_control_bindings();
    }

    // A non-empty notice from settings_ini_saves is shown in the danger colour above the card.
    if (const std::string notice = settings_ini_saves.notice(); !notice.empty()) {
        gap(10);
        draw_text(notice.c_str(), false, p.danger, 12.5f, width);
        gap(10);
    }

    Card card = begin_card(nullptr, width);
    const std::string title = players < 2 ? "Buttons" : "Player " + std::to_string(selected_player + 1);
    // The header's control is 350 wide like each row's pair of slots, with the Gamepad label at
    // kColumn. Both labels therefore sit over their columns: 170-wide slots at 0 and 180 leave a
    // 10-pixel gap and end at 350.
    card_row(card, title.c_str(), binding_help(selected_player, players), 350, 18, [&] {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        draw_text("Keyboard", true, p.text_muted, 12.5f);
        ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(kColumn), at.y));
        draw_text("Gamepad", true, p.text_muted, 12.5f);
    });
    // The control count is clamped to ControlBindings::kSlots, as everywhere bindings are indexed.
    for (int control = 0; control < std::min(table.control_count, ControlBindings::kSlots); ++control) {
        row_divider(width);
        draw_binding_row(card, control);
    }
    card.end();

    gap(8);
    draw_text("While a button waits: Esc leaves it as it was, Backspace leaves it with nothing. Giving a key or "
              "a button that is in use swaps the two. A gamepad's left stick always works as the directions.",
              false, p.text_muted, 12.5f, width);
    gap(24);
    if (capture_slot >= 0) keep_animating(2);
}

void App::draw_binding_row(const Card& card, int control) {
    // The row's index is pushed so the "key" and "pad" IDs differ from row to row.
    ImGui::PushID(control);
    card_row(card, profile->controls->rows[control].label, "", 350, 34, [&] {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        for (const bool gamepad : {false, true}) {
            // A slot shows a prompt while it waits, else the selected player's current binding in
            // words.
            const bool capturing = capture_slot == control && capture_gamepad == gamepad;
            std::string shown;
            if (capturing)
                shown = gamepad ? "Press a button..." : "Press a key...";
            else if (gamepad)
                shown = pad_slot_text(bindings.pads[selected_player][control]);
            else
                shown = key_slot_text(bindings.keys[selected_player][control]);
            ImGui::SetCursorScreenPos(ImVec2(at.x + (gamepad ? scaled(kColumn) : 0), at.y));
            // A click on a slot starts its wait. The check in draw_binding_card that ends a wait
            // on any click runs before the rows are drawn, so it does not cancel this one.
            if (binding_slot(gamepad ? "pad" : "key", shown.c_str(), capturing, scaled(170))) {
                capture_slot = control;
                capture_gamepad = gamepad;
            }
        }
    });
    ImGui::PopID();
}
