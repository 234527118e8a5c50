/*
 * Hooks cheats and training into the feature registry. The pre-frame hook records inputs, the
 * post-frame hook applies cheats before drawing training's overlay, and the state hook saves the
 * cheats' part before training's.
 */
#include "menu/play_aids.h"

#include "menu/cheats.h"
#include "menu/feature_registry.h"
#include "menu/training.h"

namespace port {

namespace {

void AfterFrame(korvex::Machine&) {
    apply_cheats();
    draw_training();
}

void PlayAidsState(StateStream& stream) {
    save_cheats_state(stream);
    save_training_state(stream);
}

}  // namespace

void install_play_aids() {
    register_cheats();
    register_training();
    FeatureRegistry& registry = feature_registry();
    registry.pre_frame = track_inputs;
    registry.post_frame = AfterFrame;
    registry.state = PlayAidsState;
}

}  // namespace port
