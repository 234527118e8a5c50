#include "menu/training.h"

#include "menu/feature_registry.h"

namespace port {

namespace {

bool training_flag = false;

}  // namespace

void register_training() {
    auto& registry = feature_registry();
    registry.features.push_back({"input_display", "Training", "Input display",
                                 "What each player holds, and for how long, at their side of the picture.", 0, {}});
    registry.commands.push_back(
        {"training_mode", "Training", "Training mode",
         "Both fighters' health and POWER bars are held full, the round's clock stands, and the health and the "
         "last hit are read out beside the picture, so a round can be practised in as long as you like.",
         start_training, 0});
    registry.commands.push_back({"end_training", "Training", "End training", "The round is left to run as it is again.",
                                 end_training_mode, 0});
}

void start_training(korvex::Machine&) { training_flag = true; }

void end_training_mode(korvex::Machine&) { training_flag = false; }

}  // namespace port
