/*
 * Declares the front end's run-ahead and display features in the registry, and reads the three
 * display choices back as indexes into their choice lists. A value never set reads 0, so each
 * setting starts at its first choice: off, sharp, 4:3 and 3x.
 */
#include "menu/display_settings.h"

#include <algorithm>

#include "menu/feature_registry.h"
#include "menu/feature_values.h"

namespace port {

void RegisterSettings() {
    // The getters below map indexes by the order of each choices list, so a new choice belongs at
    // the end.
    static const FeatureDecl kSettings[] = {
        {"run_ahead", "Game", "Run-ahead",
         "Shows the game a frame or two further on than it is, so that what you press is seen sooner than on the "
         "board (input lag taken away). The game runs as it does without it; it takes two or three times the "
         "processor. Off by itself in the game's own modes beyond fights and training.",
         0, {"Off", "1 frame", "2 frames"}},
        {"display_scaling", "Display", "Scaling",
         "Sharp: as large as fits, each pixel a crisp block. Whole pixels: every pixel the same whole number of the "
         "screen's pixels tall (a border round it). Smooth: softened all over.",
         0, {"Sharp", "Whole pixels", "Smooth"}},
        {"display_shape", "Display", "Picture shape",
         "4:3: as the arcade's monitor showed it. Square pixels: each pixel as wide as it is tall, a little wider "
         "than 4:3. Fill: the whole window or screen, stretched to it.",
         0, {"4:3", "Square pixels", "Fill"}},
        {"window_size", "Display", "Window size",
         "How large the window opens, in times the board's 224 lines (it can be made any size by dragging its "
         "edges; full screen is on the launcher's first page and F11).",
         0, {"3x", "2x", "4x", "5x", "6x"}},
    };
    auto& features = feature_registry().features;
    features.insert(features.end(), std::begin(kSettings), std::end(kSettings));
}

// A value out of range, such as display_scaling=7 from --features, clamps to the last choice, 2,
// which is Smooth.
int DisplayScaling() { return std::clamp(feature_value("display_scaling"), 0, 2); }

int DisplayShape() { return std::clamp(feature_value("display_shape"), 0, 2); }

int WindowScale() {
    // The order matches the window_size choices, with 3x first; a value of 9 clamps to index 4 and
    // gives 6.
    static constexpr int kScales[] = {3, 2, 4, 5, 6};
    return kScales[std::clamp(feature_value("window_size"), 0, 4)];
}

}  // namespace port
