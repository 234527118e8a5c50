#pragma once

class StateStream;

namespace port {

// Free play and the five cheats, as features of the registry.
void register_cheats();

// After every frame: free play, then the cheats that are on, written into the game's work
// RAM over what the frame left there.
void apply_cheats();

// The cheats' remembered values in a state: both players' highest health and the clock.
void save_cheats_state(StateStream& stream);

}  // namespace port
