#include "frontend/runner.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"

namespace port {

namespace {

// Codes the menu hands the runner for what it cannot do itself.
enum MenuActionCode {
    kNone = 0,
    kSaveState = 1,
    kLoadState = 2,
    kInsertCoin = 3,
    kPlayer2Start = 4,
    kTestMenu = 5,
    kReset = 6,
    kRunCommand = 7,
    kQuit = 8,
};

constexpr int32_t kPulseFrames = 6;

}  // namespace

void Runner::MenuAction(int code) {
    const std::string slot = SlotPath(menu.slot);
    std::string message;
    switch (code) {
    case kNone:
        return;
    case kSaveState:
        if (!SaveState(slot, message)) {
            menu.message = message;
            return;
        }
        break;
    case kLoadState:
        if (!LoadState(slot, message)) {
            menu.message = "Nothing is kept in slot " + std::to_string(menu.slot) + ".";
            return;
        }
        break;
    case kInsertCoin:
        coin_pulse = kPulseFrames;
        break;
    case kPlayer2Start:
        start2_pulse = kPulseFrames;
        break;
    case kTestMenu:
        test_pulse = kPulseFrames;
        break;
    case kReset:
        reset_features();
        machine->Reset();
        break;
    case kRunCommand: {
        const auto& commands = feature_registry().commands;
        if (menu.command_index < commands.size() && commands[menu.command_index].callback != nullptr)
            commands[menu.command_index].callback(*machine);
        break;
    }
    case kQuit:
        quit = 1;
        break;
    default:
        if (code > kQuit) menu.message.clear();
        return;
    }
    menu.open = false;
}

}  // namespace port
