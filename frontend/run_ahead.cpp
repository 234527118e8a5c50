#include <algorithm>

#include "board/state_stream.h"
#include "frontend/runner.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/training.h"

namespace port {

// Shows the game one or two frames further on: the board is saved, run ahead with the
// same inputs and loaded back, keeping only the picture of the last frame run ahead (and
// the play aids' texts drawn for it). Training mode is put back as it was before the pass:
// a state load would start its input history and held values afresh every frame.
void Runner::RunAhead() {
    const int frames = std::clamp(feature_value("run_ahead"), 0, 2);
    if (frames < 1 || stopped || menu.SpeedDivisor() > 1) return;
    const FeatureRegistry& registry = feature_registry();
    run_ahead_state_.clear();
    StateStream save(&run_ahead_state_, true);
    SerializeGame(save);
    const TrainingState training = training_state();

    const uint16_t p1 = machine->p1_bits, p2 = machine->p2_bits;
    const size_t sample_count = machine->samples.size();
    for (int i = 0; i < frames; ++i) {
        machine->p1_bits = p1;
        machine->p2_bits = p2;
        if (registry.pre_frame != nullptr) registry.pre_frame(*machine);
        machine->RunFrame();
        if (registry.post_frame != nullptr) registry.post_frame(*machine);
    }

    StateStream load(&run_ahead_state_, false);
    SerializeGame(load);
    training_state() = training;
    machine->samples.resize(sample_count);  // the frames run ahead give no sound
    machine->p1_bits = p1;
    machine->p2_bits = p2;
}

}  // namespace port
