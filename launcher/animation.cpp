/*
 * Eases per-widget values toward targets, keyed by ImGui ID, and decides whether the loop must
 * keep redrawing. frame_tick resets the flag each frame, while keep_animating's owed frames and
 * any unsettled animate call raise it again.
 */
#include "launcher/animation.h"

#include <algorithm>
#include <cmath>

#include "launcher/widget_layer.h"

void frame_tick(float seconds) {
    WidgetLayer& layer = widget_layer();
    // A long stall counts as 0.1 s, so values do not jump to their targets after a pause.
    layer.frame_time = std::min(seconds, 0.1f);
    layer.first_focus_request = false;
    layer.ring_shown = layer.ring_drawn;
    layer.ring_drawn = 0;
    layer.animating = layer.redraw_owed > 0;
    if (layer.animating) --layer.redraw_owed;
}

float animate(ImGuiID id, float target, float rate) {
    WidgetLayer& layer = widget_layer();
    auto [entry, added] = layer.values.try_emplace(id, target);
    if (added) return target;
    float& v = entry->second;
    // At rate 20 and 1/60 s, the factor is about 0.28: a value at 0 heading for 1 reaches 0.28
    // after one frame.
    v += (target - v) * (1.0f - std::exp(-rate * layer.frame_time));
    // Snapping close values ends the animation, so is_animating can go false.
    if (std::fabs(target - v) < 0.002f)
        v = target;
    else
        layer.animating = true;
    return v;
}

void keep_animating(int frames) {
    WidgetLayer& layer = widget_layer();
    layer.redraw_owed = std::max(layer.redraw_owed, frames);
}

bool is_animating() { return widget_layer().animating; }

float ease_out(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}
