/*
 * Focus helpers shared by the launcher's own widgets, built on ImGui internals. item_behavior
 * registers a widget and turns its input into a pressed result. focus_ring draws the accent
 * outline around the navigated item. The small functions set or read ImGui's focus and navigation
 * cursor. A pending first-focus request and the id whose ring was last drawn stay in the widget
 * layer between calls.
 */
#include "launcher/focus.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "launcher/theme.h"
#include "launcher/widget_layer.h"

bool item_behavior(const ImRect& rect, ImGuiID id, bool enabled, bool navigable, bool* hovered,
                   bool* held) {
    *hovered = *held = false;
    ImGui::ItemSize(rect.GetSize(), -1.0f);
    // A clipped item is not added and reports nothing, but it still takes its space in the layout.
    if (!ImGui::ItemAdd(rect, id, nullptr, navigable ? 0 : ImGuiItemFlags_NoNav)) return false;

    WidgetLayer& layer = widget_layer();
    // The request goes to the first navigable item reached; items that can't be navigated leave it
    // pending.
    if (layer.first_focus_request && navigable) {
        layer.first_focus_request = false;
        ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
        show_nav_cursor();
    }
    bool pressed = ImGui::ButtonBehavior(rect, id, hovered, held, 0);
    // ButtonBehavior still runs for a disabled widget; its results are then dropped.
    if (!enabled) pressed = *hovered = *held = false;
    // The hand cursor shows only when the hover comes from the mouse, not from navigation.
    if (*hovered && !ImGui::GetCurrentContext()->NavHighlightItemUnderNav)
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return pressed;
}

void focus_ring(const ImRect& rect, ImGuiID id, bool inset, float rounding) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavId != id || !g.NavCursorVisible || (g.LastItemData.ItemFlags & ImGuiItemFlags_NoNav))
        return;
    // Never thinner than 2 px; at scale 1, round(2.5) gives 3.
    const float thickness = std::max(2.0f, std::round(2.5f * ui_scale()));
    // An inset ring sits half its thickness inside the rect; otherwise it sits 3 scaled px plus
    // half the thickness outside, which is 4.5 at scale 1.
    const float offset = inset ? -thickness / 2 : scaled(3) + thickness / 2;
    ImRect ring = rect;
    ring.Expand(offset);
    ImRect clip = rect;
    clip.Expand(offset + thickness);
    // A widget the focus has just reached is scrolled into view with its whole ring.
    WidgetLayer& layer = widget_layer();
    if (id != layer.ring_shown)
        ImGui::ScrollToRectEx(ImGui::GetCurrentWindow(), clip,
                              ImGuiScrollFlags_KeepVisibleEdgeX | ImGuiScrollFlags_KeepVisibleEdgeY);
    layer.ring_drawn = id;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(clip.Min, clip.Max, true);
    // The rounding grows with the offset, so the outline follows the widget's corners; it is
    // clamped at zero for inset rings.
    draw->AddRect(ring.Min, ring.Max, palette().accent, std::max(0.0f, rounding + offset), 0,
                  thickness);
    draw->PopClipRect();
}

void request_first_focus() { widget_layer().first_focus_request = true; }

void focus_last_item() {
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    show_nav_cursor();
}

void show_nav_cursor() { ImGui::SetNavCursorVisible(true); }

bool nav_cursor_shown() { return ImGui::GetCurrentContext()->NavCursorVisible; }

bool gamepad_navigation() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.NavCursorVisible && g.NavInputSource == ImGuiInputSource_Gamepad;
}
