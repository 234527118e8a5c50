/*
 * Keeps training mode and the input display in one process-wide TrainingState. Before each frame
 * track_inputs pushes both players' bits into seven-entry histories. After each frame
 * draw_training counts the frame; while training is on it holds health, gauge and clock in work
 * RAM when BothStanding holds, and builds the readouts. It then adds the history lines and
 * replaces the overlay list. Starting, ending and loading all clear the histories and learned
 * values and keep only the on flag.
 */
#include "menu/training.h"

#include <cstdio>

#include "board/machine.h"
#include "board/state_stream.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/game_places.h"

namespace port {

namespace {

// The low ten bits are four directions (0x001-0x008) and six buttons (0x010-0x200); higher bits
// never reach a history entry.
constexpr uint16_t kInputMask = 0x3FF;
// An entry's count stops here, so it fits the three-digit field of a history line.
constexpr uint16_t kFrameLimit = 999;
constexpr uint16_t kRight = 0x001, kLeft = 0x002, kDown = 0x004, kUp = 0x008;
// A hit stays in the readout for 150 draw_training calls after the frame that saw it.
constexpr uint32_t kHitShownFrames = 150;

struct ButtonName {
    uint16_t bit;
    const char* name;
};
constexpr ButtonName kButtons[] = {{0x010, "LP"}, {0x020, "MP"}, {0x040, "HP"},
                                   {0x080, "LK"}, {0x100, "MK"}, {0x200, "HK"}};

// Where each player's texts stand: x, and the anchor that keeps them at their side.
constexpr float kReadoutX[2] = {0.02f, 0.98f};
constexpr float kHistoryX[2] = {0.03f, 0.97f};
// Player 1's texts start at their x and player 2's end at theirs, so each column grows inward from
// its own edge.
constexpr int32_t kSideAnchor[2] = {-1, 1};
constexpr float kReadoutY = 0.075f, kHistoryY = 0.30f, kHistoryStep = 0.062f;

// The health, hit and clock values, learned again from the next frame on.
void ForgetValues() {
    TrainingState& state = training_state();
    for (TrainingPlayer& player : state.players) player = {};
    state.clock = 0;
}

// Everything but the flag and the frame counter.
void ClearTraining() {
    for (InputHistory& history : training_state().history) history = {};
    ForgetValues();
}

// Holds a standing player's health and gauge full, and notes a hit that took less than
// the whole health.
void HoldPlayer(int player, uint32_t frame) {
    TrainingPlayer& p = training_state().players[player];
    const uint16_t health = Health(player);
    if (health > p.highest) p.highest = health;
    // A drop counts as a hit only when it is less than the highest health seen: with highest 144,
    // going from 144 to 120 notes 24, but going from 144 to 0 notes nothing.
    if (health < p.last && p.last - health < p.highest) {
        p.hit_damage = p.last - health;
        p.hit_frame = frame;
    }
    p.last = health;
    HoldHealth(player, p.highest);
    *work_ram(PlayerPlace(kGaugePlace, player)) = kFullGauge;
}

void HoldClock() {
    uint8_t& clock = training_state().clock;
    // The first nonzero clock read is kept and written back every frame; while the read gives 0,
    // nothing is held.
    if (clock == 0) clock = *work_ram(kClockPlace);
    if (clock != 0) *work_ram(kClockPlace) = clock;
}

std::string Readout(int player) {
    const TrainingState& state = training_state();
    const TrainingPlayer& p = state.players[player];
    const unsigned shown = p.highest != 0 ? p.highest : Health(player);
    char text[64];
    // The subtraction is unsigned: with hit_frame 900 the hit still shows at frame_counter 1000,
    // but at 1050 (150 frames on) it no longer does.
    if (p.hit_damage != 0 && state.frame_counter - p.hit_frame < kHitShownFrames)
        std::snprintf(text, sizeof(text), "P%d  health %u  (hit -%d)", player + 1, shown, int(p.hit_damage));
    else
        std::snprintf(text, sizeof(text), "P%d  health %u", player + 1, shown);
    return text;
}

}  // namespace

TrainingState& training_state() {
    static TrainingState state;
    return state;
}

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

void start_training(korvex::Machine&) {
    training_state().on = true;
    ClearTraining();
}

void end_training_mode(korvex::Machine&) {
    training_state().on = false;
    ClearTraining();
}

void track_inputs(korvex::Machine& machine) { track_inputs(machine.p1_bits, machine.p2_bits); }

void track_inputs(uint16_t p1_bits, uint16_t p2_bits) {
    // Outside a fight, with both healths 0, no input is mirrored; during one, a facing word of 0
    // swaps left and right.
    const bool fighting = Health(0) != 0 || Health(1) != 0;
    const uint16_t bits[2] = {p1_bits, p2_bits};
    for (int player = 0; player < 2; ++player) {
        const bool mirror = fighting && ReadRamWord(PlayerPlace(kFacingPlace, player)) == 0;
        push_input(training_state().history[player], bits[player], mirror);
    }
}

uint16_t push_input(InputHistory& history, uint16_t bits, bool mirror) {
    const uint16_t input = bits & kInputMask;
    InputEntry& newest = history.entries[0];
    // A held input only counts on and keeps the mirror flag of its first frame; an empty newest
    // entry (frames 0) always starts a new one.
    if (newest.frames != 0 && newest.input == input) {
        if (newest.frames < kFrameLimit) ++newest.frames;
        return newest.frames;
    }
    for (int i = InputHistory::kLength - 1; i > 0; --i) history.entries[i] = history.entries[i - 1];
    newest = {input, 1, uint8_t(mirror ? 1 : 0)};
    return newest.frames;
}

std::string input_text(uint16_t input, bool mirror) {
    bool right = (input & kRight) != 0, left = (input & kLeft) != 0;
    if (mirror) std::swap(right, left);
    // In numpad layout, 0x015 (right, down, LP) gives "3 LP", or "1 LP" when mirrored; up alone
    // gives 2 + 6 = 8, and no direction gives 2 + 3 = 5.
    const int column = left ? 1 : right ? 3 : 2;
    const int digit = (input & kDown) ? column : (input & kUp) ? column + 6 : column + 3;
    std::string text(1, char('0' + digit));
    for (const ButtonName& button : kButtons) {
        if (input & button.bit) text += std::string(" ") + button.name;
    }
    return text;
}

void input_history_line(const InputHistory& history, int player, std::vector<OverlayText>& texts, float y,
                        float step) {
    for (int i = 0; i < InputHistory::kLength; ++i) {
        const InputEntry& entry = history.entries[i];
        // Entries fill from 0 with no gaps, so the first empty one ends the list.
        if (entry.frames == 0) break;
        const std::string input = input_text(entry.input, entry.mirror != 0);
        char line[64];
        // Player 1's count comes first and player 2's comes last, so the counts sit at the
        // picture's outer edges.
        if (player == 0) std::snprintf(line, sizeof(line), "%3u  %s", unsigned(entry.frames), input.c_str());
        else std::snprintf(line, sizeof(line), "%s  %3u", input.c_str(), unsigned(entry.frames));
        texts.push_back({kHistoryX[player], y + step * float(i), kSideAnchor[player], line});
    }
}

void draw_training() {
    TrainingState& state = training_state();
    // Counts every call, whether training is on or off, so a hit's age keeps being measured.
    ++state.frame_counter;
    std::vector<OverlayText> texts;
    if (state.on) {
        texts.push_back({0.5f, 0.02f, 0, "TRAINING"});
        // Outside a standing round the learned values are dropped and nothing is written, so the
        // next round learns its own health and clock.
        if (!BothStanding()) {
            ForgetValues();
        } else {
            HoldPlayer(0, state.frame_counter);
            HoldPlayer(1, state.frame_counter);
            HoldClock();
        }
        for (int player = 0; player < 2; ++player)
            texts.push_back({kReadoutX[player], kReadoutY, kSideAnchor[player], Readout(player)});
    }
    if (feature_on("input_display")) {
        input_history_line(state.history[0], 0, texts, kHistoryY, kHistoryStep);
        input_history_line(state.history[1], 1, texts, kHistoryY, kHistoryStep);
    }
    set_overlay_texts(std::move(texts));
}

void save_training_state(StateStream& stream) {
    TrainingState& state = training_state();
    uint8_t flag = state.on ? 1 : 0;
    uint16_t highest[2] = {state.players[0].highest, state.players[1].highest};
    uint8_t clock = state.clock;
    stream.Value(flag);
    stream.Value(highest[0]);
    stream.Value(highest[1]);
    stream.Value(clock);
    // The highest healths and the clock are still read in their saved order, keeping the stream
    // aligned, and ClearTraining then drops them.
    if (stream.Saving()) return;
    state.on = flag != 0;
    ClearTraining();
}

}  // namespace port
