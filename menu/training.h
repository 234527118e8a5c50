#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/play_aid_state.h"

class StateStream;
namespace korvex {
class Machine;
}

namespace port {

// One held input of a player's history: the directions and attack buttons (the low 10
// bits of the pressed bits), how many frames it was held (1 to 999; 0 an empty entry),
// and whether left and right were exchanged because the player faced left.
struct InputEntry {
    uint16_t input = 0;
    uint16_t frames = 0;
    uint8_t mirror = 0;
};

// A player's last inputs, entry 0 the newest.
struct InputHistory {
    static constexpr int kLength = 7;
    InputEntry entries[kLength];
};

// Per player: the health training holds and the last hit it saw.
struct TrainingPlayer {
    uint16_t highest = 0;
    uint16_t last = 0;
    int32_t hit_damage = 0;
    uint32_t hit_frame = 0;
};

// Everything training mode and the input display keep between frames.
struct TrainingState {
    bool on = false;
    InputHistory history[2];
    TrainingPlayer players[2];
    uint8_t clock = 0;           // the clock held, 0 none yet
    uint32_t frame_counter = 0;  // draw_training's calls; never reset
};

// The process's one training state.
TrainingState& training_state();

// The input display feature and the commands that start and end training mode.
void register_training();

// The commands' actions: training mode on or off, the training state cleared either way.
void start_training(korvex::Machine& machine);
void end_training_mode(korvex::Machine& machine);

// Before every frame: both players' pressed bits for the coming frame into their histories.
void track_inputs(korvex::Machine& machine);
void track_inputs(uint16_t p1_bits, uint16_t p2_bits);

// Adds one frame of input to a history: the newest entry counts on while it is held,
// else a new entry pushes the oldest out. Returns the newest entry's frame count.
uint16_t push_input(InputHistory& history, uint16_t bits, bool mirror);

// An input in numpad notation, the digit then the buttons held: "3 LP LK".
std::string input_text(uint16_t input, bool mirror);

// Appends a player's (0 or 1) history as overlay lines at that player's side, from y
// down by step, newest first.
void input_history_line(const InputHistory& history, int player, std::vector<OverlayText>& texts, float y,
                        float step);

// After every frame (after the cheats): training's holds and readouts, the input display,
// and the overlay text list replaced with this frame's texts.
void draw_training();

// Training's part of a state: the flag, both highest healths and the clock. Loading keeps
// only the flag and starts the training state afresh.
void save_training_state(StateStream& stream);

}  // namespace port
