#pragma once
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

// The launcher's widgets. Each draws at the cursor, registers one item of its full size and
// returns true in the frame it was activated. Labels follow ImGui's rules: the ID comes
// from the whole label, the visible text stops at "##", "###" bases the ID on what follows.
// Widths, heights and icon sizes given here are pixels: pass `scaled`(n) for a length of
// n unscaled pixels. Sizes a widget fixes itself it scales itself.

enum class ButtonKind { primary = 0, secondary = 1, ghost = 2 };

// A pill button at least `min_width` wide; its label is 16 high from a height of 44
// (scaled) on, else 14. A disabled button is faint and skipped by navigation.
bool button(const char* label, ButtonKind kind, bool enabled, float min_width, float height);

// A 42 by 24 switch; returns true when pressed, and the caller flips `on`.
bool toggle(const char* label, bool on);

// A text field `width` by 36 with a magnifier, a hint and a clear button; returns true when
// the text changed.
bool search_field(const char* label, char* buffer, size_t capacity, const char* hint, float width);

// A sidebar entry `width` by 36.
bool nav_item(const char* label, bool selected, bool navigable, float width);

// A list row `width` by 34.
bool choice_row(const char* label, bool selected, float width);

// A field `width` by 34 that shows a binding; `rect`, when given, receives its rectangle.
bool binding_slot(const char* label, const char* shown, bool capturing, float width,
                  ImRect* rect = nullptr);

// A field `width` by 36 showing items[*current] that opens a list of the items; returns
// true when a row was chosen (and *current changed to it).
bool dropdown(const char* label, const std::vector<std::string>& items, int* current, float width);

void check_mark(ImU32 colour, ImVec2 centre, float size);
void cross_mark(ImU32 colour, ImVec2 centre, float size);
void chevron(ImU32 colour, bool down, ImVec2 centre, float size);
