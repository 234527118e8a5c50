/*
 * Keeps free play and the cheats by writing the game's work RAM after each frame, with a small
 * memory of health and clock carried from frame to frame. Registration appends the declarations to
 * the feature registry. apply_cheats reads the features afresh each time and clears its memory
 * whenever either health reads 0. save_cheats_state puts that memory into a state.
 */
#include "menu/cheats.h"

#include "board/state_stream.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/game_places.h"

namespace port {

namespace {

// What the cheats hold on to: each player's highest health since both last stood, and
// the clock once seen (0 none). Forgotten whenever a player's health is 0.
struct CheatMemory {
    uint16_t highest[2] = {0, 0};
    uint8_t clock = 0;
};

CheatMemory memory;

}  // namespace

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

void apply_cheats() {
    // While free play is on, credits below 2 are raised to 2.
    if (feature_on("free_play") && *work_ram(kCreditsPlace) < 2) *work_ram(kCreditsPlace) = 2;
    if (!BothStanding()) {
        // A frame where either health reads 0 clears the highest healths and the clock, so the
        // next fight starts from its own values.
        memory = {};
        return;
    }
    for (int player = 0; player < 2; ++player) {
        if (Health(player) > memory.highest[player]) memory.highest[player] = Health(player);
    }
    if (feature_on("infinite_time")) {
        // The clock is caught on the first standing frame and written back on each later one; a
        // caught clock of 0 counts as none and is caught again.
        if (memory.clock != 0) *work_ram(kClockPlace) = memory.clock;
        else memory.clock = *work_ram(kClockPlace);
    }
    // A player hit from 144 to 120 is written back to 144, the highest seen. one_hit runs after
    // no_damage_2, so with both on, player 2 is held at 1.
    if (feature_on("no_damage")) HoldHealth(0, memory.highest[0]);
    if (feature_on("no_damage_2")) HoldHealth(1, memory.highest[1]);
    if (feature_on("one_hit")) HoldHealth(1, 1);
    if (feature_on("full_gauge")) {
        *work_ram(PlayerPlace(kGaugePlace, 0)) = kFullGauge;
        *work_ram(PlayerPlace(kGaugePlace, 1)) = kFullGauge;
    }
}

void save_cheats_state(StateStream& stream) {
    // Written in this fixed order: player 1's highest, player 2's highest, then the clock.
    stream.Value(memory.highest[0]);
    stream.Value(memory.highest[1]);
    stream.Value(memory.clock);
}

}  // namespace port
