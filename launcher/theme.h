#pragma once
#include <imgui.h>

// The launcher's colours, packed as ImGui packs them (opacity in the top byte, red lowest).
struct Palette {
    ImU32 background, sidebar, card, text, text_muted, text_faint, divider, control, control_hover,
        track, primary, primary_hover, on_primary, accent, accent_soft, danger, success, scrim;
};

// #RRGGBB with an opacity from 0 to 255.
constexpr ImU32 rgb(unsigned rrggbb, unsigned opacity = 255) {
    return (ImU32(opacity) << 24) | ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) |
           ((rrggbb >> 16) & 0xFF);
}

// a + (b - a) * t on every channel, opacity included.
ImU32 mix(ImU32 a, ImU32 b, float t);
// The colour with its opacity multiplied by x.
ImU32 with_opacity(ImU32 colour, float x);

void set_dark_theme(bool dark);
const Palette& palette();

// Remembers the scale and installs the launcher's ImGui style for it and the palette.
void apply_style(float scale);
float ui_scale();
// An unscaled length times the scale, to the nearest integer (halves away from zero).
float scaled(float length);
