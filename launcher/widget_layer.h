#pragma once
#include <imgui.h>

#include <unordered_map>

// Process-wide state of the launcher's widget layer (UI thread only).
struct WidgetLayer {
    bool dark = false;                          // which palette `palette` gives
    float scale = 1.0f;                         // user-interface scale of the last `apply_style`
    ImFont* fonts[2] = {};                      // [0] regular, [1] semibold
    std::unordered_map<ImGuiID, float> values;  // animated quantities by ID, never removed
    float frame_time = 0.0f;                    // clamped seconds of the current frame
    int redraw_owed = 0;                        // frames still to draw without waiting
    bool animating = false;                     // something moved this frame, or frames are owed
    bool first_focus_request = false;           // the next navigable widget takes the focus
    ImGuiID ring_shown = 0;                     // the widget whose focus ring the last frame drew
    ImGuiID ring_drawn = 0;                     // ... and this frame's
};

WidgetLayer& widget_layer();

// Back to the start values; called when the ImGui context goes away.
void reset_widget_layer();
