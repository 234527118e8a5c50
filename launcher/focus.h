#pragma once
#include <imgui.h>
#include <imgui_internal.h>

// Registers a widget's rectangle as one item and runs ImGui's button behaviour on it.
// A disabled widget is never hovered, held or pressed; one that is not navigable is
// skipped by keyboard and gamepad navigation. Returns pressed.
bool item_behavior(const ImRect& rect, ImGuiID id, bool enabled, bool navigable, bool* hovered,
                   bool* held);

// The accent outline around the focused widget while the navigation cursor is shown; the
// first frame it is drawn for a widget scrolls the whole outline into view.
void focus_ring(const ImRect& rect, ImGuiID id, bool inset, float rounding);

// The next navigable widget drawn in this frame takes the focus.
void request_first_focus();
// Gives the focus to the last drawn item and shows the navigation cursor.
void focus_last_item();
void show_nav_cursor();
bool nav_cursor_shown();
// True when the navigation cursor is shown and the last navigation input was a gamepad's.
bool gamepad_navigation();
