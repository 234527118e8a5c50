#pragma once
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

// The launcher's widgets. Each draws at the cursor, registers one item of its full size and
// returns true in the frame it was activated. What a widget shows and the ID it is known by
// are kept apart: texts are drawn whole, whatever they hold (file names, device names and
// binding texts may hold "##" or "###"), and IDs are hashed as they are in the current ID
// scope, with no label syntax read from either.
// Widths, heights and icon sizes given here are pixels: pass `scaled`(n) for a length of
// n unscaled pixels. Sizes a widget fixes itself it scales itself.

// The text a widget shows and, when the text changes or is not unique in its scope, the ID
// it is known by; without one the text is the ID.
struct WidgetLabel {
    WidgetLabel(const char* text) : text(text), id(text) {}
    WidgetLabel(const char* text, const char* id) : text(text), id(id) {}
    const char* text;
    const char* id;
};

// The ID of `id` in the current ID scope, every byte counted.
ImGuiID widget_id(const char* id);

enum class ButtonKind { primary = 0, secondary = 1, ghost = 2 };

// A pill button at least `min_width` wide; its text is 16 high from a height of 44
// (scaled) on, else 14. A disabled button is faint and skipped by navigation.
bool button(const WidgetLabel& label, ButtonKind kind, bool enabled, float min_width, float height);

// A 42 by 24 switch; returns true when pressed, and the caller flips `on`.
bool toggle(const char* id, bool on);

// A text field `width` by 36 with a magnifier, a hint and a clear button; returns true when
// the text changed.
bool search_field(const char* id, char* buffer, size_t capacity, const char* hint, float width);

// A sidebar entry `width` by 36.
bool nav_item(const WidgetLabel& label, bool selected, bool navigable, float width);

// A list row `width` by 34.
bool choice_row(const WidgetLabel& label, bool selected, float width);

// A field `width` by 34 that shows a binding; `rect`, when given, receives its rectangle.
bool binding_slot(const char* id, const char* shown, bool capturing, float width,
                  ImRect* rect = nullptr);

// A field `width` by 36 showing items[*current] that opens a list of the items; returns
// true when a row was chosen (and *current changed to it).
bool dropdown(const char* id, const std::vector<std::string>& items, int* current, float width);

void check_mark(ImU32 colour, ImVec2 centre, float size);
void cross_mark(ImU32 colour, ImVec2 centre, float size);
void chevron(ImU32 colour, bool down, ImVec2 centre, float size);
