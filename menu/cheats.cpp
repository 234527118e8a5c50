#include "menu/cheats.h"

#include "menu/feature_registry.h"

namespace port {

void register_cheats() {
    static const FeatureDecl kCheats[] = {
        {"free_play", "Game", "Free play", "Start works without a coin.", ornast::kFeatureOnWhenEnhanced, {}},
        {"no_damage", "Cheats", "No damage", "Player 1's health does not go down.", 0, {}},
        {"no_damage_2", "Cheats", "No damage, player 2",
         "Player 2's health does not go down (the opponent's, in a one-player game).", 0, {}},
        {"infinite_time", "Cheats", "Infinite time", "The round's clock stands still.", 0, {}},
        {"one_hit", "Cheats", "One-hit knockouts",
         "Player 2 (the opponent, in a one-player game) goes down with the first hit.", 0, {}},
        {"full_gauge", "Cheats", "Full POWER bars",
         "Both players' LEVEL (POWER) bars are held full, so a super is always ready.", 0, {}},
    };
    auto& features = feature_registry().features;
    features.insert(features.end(), std::begin(kCheats), std::end(kCheats));
}

}  // namespace port
