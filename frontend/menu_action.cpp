/*
 * Runner::MenuAction carries out one menu choice. It can save or load the state in the menu's
 * chosen slot, start a short pulse on the coin, player-2 start or test input, reset the features
 * and the machine, run the chosen registered command, or ask to quit. A choice that gets through
 * its case closes the menu; a failed save or load leaves the menu open with a message.
 */
#include <cstdio>

#include "frontend/runner.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"

namespace port {

namespace {

// The frame count a pulse counter is set to when the coin, player-2 start or test choice is made.
constexpr int32_t kPulseFrames = 6;

}  // namespace

void Runner::MenuAction(int code) {
    // Built before the switch, so it is also built for choices that use no slot.
    const std::string slot = SlotPath(menu.slot);
    std::string message;
    switch (code) {
    case MenuActionCode::None:
        return;
    case MenuActionCode::SaveState:
        // A failed save is both printed to standard error and shown in the menu.
        if (!SaveState(slot, message)) {
            std::fprintf(stderr, "state %d: %s\n", int(menu.slot), message.c_str());
            menu.message = message;
            return;
        }
        break;
    case MenuActionCode::LoadState:
        // Any failed load is shown as an empty slot, whatever the reason, and nothing is printed.
        if (!LoadState(slot, message)) {
            menu.message = "Nothing is kept in slot " + std::to_string(menu.slot) + ".";
            return;
        }
        break;
    case MenuActionCode::InsertCoin:
        coin_pulse = kPulseFrames;
        break;
    case MenuActionCode::Player2Start:
        start2_pulse = kPulseFrames;
        break;
    case MenuActionCode::TestMenu:
        test_pulse = kPulseFrames;
        break;
    case MenuActionCode::Reset:
        reset_features();
        machine->Reset();
        break;
    case MenuActionCode::RunCommand: {
        const auto& commands = feature_registry().commands;
        // An index past the command list or a command with no callback does nothing, yet the menu
        // still closes.
        if (menu.command_index < commands.size() && commands[menu.command_index].callback != nullptr)
            commands[menu.command_index].callback(*machine);
        break;
    }
    case MenuActionCode::Quit:
        quit = 1;
        break;
    default:
        // Codes after Quit only clear the menu's message, and codes below None do nothing; in both
        // cases the menu stays open.
        if (code > MenuActionCode::Quit) menu.message.clear();
        return;
    }
    menu.open = false;
}

}  // namespace port
