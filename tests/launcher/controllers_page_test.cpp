// vtrl-launcher's Controllers page as a program: bindings captured from scripted keys and the
// test gamepad, settings.ini afterwards and the page's picture.
#include <gtest/gtest.h>

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include "launcher/core/control_bindings.h"
#include "launcher/support/launcher_copy.h"
#include "launcher/support/same_picture.h"

using namespace launchertest;

namespace {

constexpr int kUp = 0, kDown = 1, kLk = 7;

class ControllersPage : public testing::Test, protected LauncherCopy {
  protected:
    ControllersPage() : LauncherCopy(VTRL_LAUNCHER) {}

    // Every control's entry in settings.ini against `want`.
    void expect_entries(const ControlBindings& want) const {
        const port::ControlsTable& table = port::DefaultControls();
        for (int p = 0; p < table.player_count; ++p)
            for (int c = 0; c < table.control_count; ++c) {
                const std::string number = std::to_string(p + 1);
                EXPECT_EQ(stored("settings.ini", ("keyboard" + number).c_str(), table.rows[c].name),
                          port::KeyBindingText(want.keys[p][c]));
                EXPECT_EQ(stored("settings.ini", ("gamepad" + number).c_str(), table.rows[c].name),
                          port::PadBindingText(want.pads[p][c]));
            }
    }

    static ControlBindings defaults() {
        ControlBindings bindings;
        port::FillBindings(bindings, port::DefaultControls());
        return bindings;
    }
};

TEST_F(ControllersPage, SpaceForUpAndThenForDownWritesEveryEntryWithTheExchange) {
    // Into the page (Player 1), down to up's key, Space to wait and Space for it; then the
    // same on down, whose arrow goes to up in exchange.
    const ProcessResult run = launch("2urdssdss", "keys");
    ASSERT_EQ(run.status, 0) << run.error_output;
    ControlBindings want = defaults();
    want.keys[0][kUp] = SDL_SCANCODE_DOWN;
    want.keys[0][kDown] = SDL_SCANCODE_SPACE;
    expect_entries(want);
}

TEST_F(ControllersPage, TheGamepadsSouthButtonBindsUpAndShowsItsName) {
    // Into the page (Testing), down to up's key, right to its gamepad slot, A to wait, A.
    const ProcessResult run = launch("2URDDRAA", "pad");
    ASSERT_EQ(run.status, 0) << run.error_output;
    ControlBindings want = defaults();
    want.pads[0][kUp] = {SDL_GAMEPAD_BUTTON_SOUTH, -1};
    want.pads[0][kLk] = {SDL_GAMEPAD_BUTTON_DPAD_UP, -1};
    expect_entries(want);
    EXPECT_TRUE(SamePictureOutside(picture("pad"), LauncherReference("controllers_pad.png"), {}));
}

}  // namespace
