#pragma once

namespace korvex {
class Machine;
}

namespace port {

// The input display feature and the commands that start and end training mode.
void register_training();

// The commands' actions: training mode on and off.
void start_training(korvex::Machine& machine);
void end_training_mode(korvex::Machine& machine);

}  // namespace port
