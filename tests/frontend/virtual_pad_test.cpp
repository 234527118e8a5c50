// The windowed run in process on SDL's dummy drivers, played with virtual gamepads: the
// first pad drives player 1, the second player 2, and once the first is gone the second
// drives player 1.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "frontend/runner.h"
#include "frontend/windowed_run.h"
#include "menu/feature_registry.h"

namespace {

constexpr size_t kInput0 = 0x18, kPlayerX = 0x20;
constexpr uint64_t kHoldFrom = 30, kHoldTo = 60;  // after the test program has booted
constexpr uint64_t kFrames = 80, kWatchLate = 75;

uint16_t WorkWord(const port::Runner& runner, size_t offset) {
    const auto& ram = runner.machine->work_ram;
    return uint16_t((ram[offset] << 8) | ram[offset + 1]);
}

// A pad that holds one button from frame kHoldFrom to hold_to; SDL asks it for its state
// while the run polls its events. It notes the board's input word at two frames.
struct ScriptedPad {
    const port::Runner* runner = nullptr;
    SDL_GamepadButton button = SDL_GAMEPAD_BUTTON_INVALID;
    uint64_t hold_to = kHoldTo;
    SDL_JoystickID id = 0;
    uint16_t input0_while_held = 0;
    uint16_t input0_late = 0;

    static void Update(void* userdata) {
        auto* pad = static_cast<ScriptedPad*>(userdata);
        const uint64_t frame = pad->runner->frame_count;
        SDL_SetJoystickVirtualButton(SDL_GetJoystickFromID(pad->id), pad->button,
                                     frame >= kHoldFrom && frame < pad->hold_to);
        if (frame == kHoldTo - 1) pad->input0_while_held = WorkWord(*pad->runner, kInput0);
        if (frame == kWatchLate) pad->input0_late = WorkWord(*pad->runner, kInput0);
    }

    bool Attach() {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = "scripted pad";
        desc.userdata = this;
        desc.Update = &ScriptedPad::Update;
        id = SDL_AttachVirtualJoystick(&desc);
        return id != 0;
    }
};

// The first pad is pulled out after frame kHoldTo, between two passes.
SDL_JoystickID g_pulled_pad = 0;
uint64_t g_frames_seen = 0;
port::MachineHook g_play_aids = nullptr;

void PullFirstPad(korvex::Machine& machine) {
    if (g_play_aids != nullptr) g_play_aids(machine);
    if (++g_frames_seen == kHoldTo) SDL_DetachVirtualJoystick(g_pulled_pad);
}

TEST(VirtualPads, PadsPlayInOrderOfArrival) {
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    port::Runner runner;
    runner.options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    runner.options.frames = kFrames;
    runner.options.unthrottled = true;
    std::string message;
    ASSERT_TRUE(runner.Open(message)) << message;

    ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    ScriptedPad first, second;
    first.runner = second.runner = &runner;
    first.button = SDL_GAMEPAD_BUTTON_DPAD_RIGHT;  // player 1 right
    second.button = SDL_GAMEPAD_BUTTON_NORTH;      // player 2 medium punch, then player 1's
    second.hold_to = kFrames;
    ASSERT_TRUE(first.Attach()) << SDL_GetError();
    ASSERT_TRUE(second.Attach()) << SDL_GetError();
    port::MachineHook& hook = port::feature_registry().post_frame;
    g_play_aids = hook;
    hook = &PullFirstPad;
    g_pulled_pad = first.id;
    EXPECT_EQ(port::RunWindowed(runner), 0);
    hook = g_play_aids;
    SDL_Quit();

    EXPECT_EQ(runner.frame_count, kFrames);
    // Read on the board as 0 bits: player 1's right in the low byte, player 2's medium
    // punch in the high one.
    EXPECT_EQ(first.input0_while_held, 0xDFFE);
    // Held from frame 30 to 60: one step a frame.
    const int moved = WorkWord(runner, kPlayerX) - 184;
    EXPECT_GE(moved, int(kHoldTo - kHoldFrom) - 2);
    EXPECT_LE(moved, int(kHoldTo - kHoldFrom));
    // The first pad gone, the second is player 1's: its medium punch in the low byte.
    EXPECT_EQ(second.input0_late, 0xFFDF);
}

}  // namespace
