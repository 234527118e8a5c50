/*
 * Holds the dark and light palettes and the helpers that blend and fade packed colours; the choice
 * of palette and the scale live in the shared widget layer. apply_style builds a fresh ImGui style
 * from the dark defaults, scales its sizes, maps palette colours into ImGui's slots and installs
 * it. After set_dark_theme, apply_style must run again for ImGui's own colours to follow.
 */
#include "launcher/theme.h"

#include <cmath>

#include "launcher/widget_layer.h"

namespace {

// Entries follow Palette's field order, from background to scrim; accent_soft is the accent at
// opacity 40 of 255.
const Palette kDark = {
    rgb(0x121214), rgb(0x1A1A1D), rgb(0x1C1C1F),      rgb(0xF5F5F7), rgb(0xA1A1A6),
    rgb(0x636366), rgb(0x2C2C30), rgb(0x26262A),      rgb(0x303035), rgb(0x3A3A40),
    rgb(0xF5F5F7), rgb(0xFFFFFF), rgb(0x121214),      rgb(0xFF4F9A), rgb(0xFF4F9A, 40),
    rgb(0xFF453A), rgb(0x30D158), rgb(0x000000, 128),
};

const Palette kLight = {
    rgb(0xFFFFFF), rgb(0xF5F5F7), rgb(0xF5F5F7),     rgb(0x1D1D1F), rgb(0x6E6E73),
    rgb(0xAEAEB2), rgb(0xE5E5EA), rgb(0xEDEDF0),     rgb(0xE3E3E8), rgb(0xD6D6DC),
    rgb(0x1D1D1F), rgb(0x3A3A3C), rgb(0xFFFFFF),     rgb(0xE0287D), rgb(0xE0287D, 36),
    rgb(0xD70015), rgb(0x248A3D), rgb(0x000000, 72),
};

}  // namespace

// Works on floats from 0 to 1 per channel, so t of 0 gives a and t of 1 gives b.
ImU32 mix(ImU32 a, ImU32 b, float t) {
    const ImVec4 from = ImGui::ColorConvertU32ToFloat4(a);
    const ImVec4 to = ImGui::ColorConvertU32ToFloat4(b);
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
               from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t));
}

ImU32 with_opacity(ImU32 colour, float x) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    // Only alpha is scaled: a colour at opacity 255 with x of 0.4 keeps its hue at about 102 of
    // 255.
    c.w *= x;
    return ImGui::ColorConvertFloat4ToU32(c);
}

void set_dark_theme(bool dark) { widget_layer().dark = dark; }

const Palette& palette() { return widget_layer().dark ? kDark : kLight; }

float ui_scale() { return widget_layer().scale; }

// At scale 1.5, 44 becomes 66, and 1.6 becomes 2.4, which rounds to 2.
float scaled(float length) { return std::round(length * widget_layer().scale); }

void apply_style(float scale) {
    widget_layer().scale = scale;
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.ChildBorderSize = 0;
    style.PopupRounding = 12;
    style.PopupBorderSize = 1;
    style.FramePadding = ImVec2(0, 0);
    style.FrameRounding = 10;
    style.ItemSpacing = ImVec2(0, 0);
    style.ItemInnerSpacing = ImVec2(0, 0);
    style.ScrollbarSize = 10;
    style.ScrollbarRounding = 5;
    // Dear ImGui has the scrollbar's padding from 1.92.3 on.
    [](auto& s) {
        if constexpr (requires { s.ScrollbarPadding; }) s.ScrollbarPadding = 2;
    }(style);
    style.GrabMinSize = 32;
    // Every size set above is multiplied here, so they are all written in unscaled pixels.
    style.ScaleAllSizes(scale);
    style.FontSizeBase = 14;
    style.FontScaleDpi = scale;

    const Palette& p = palette();
    const bool dark = widget_layer().dark;
    ImVec4* colours = style.Colors;
    auto set = [&](ImGuiCol slot, ImU32 colour) {
        colours[slot] = ImGui::ColorConvertU32ToFloat4(colour);
    };
    set(ImGuiCol_Text, p.text);
    set(ImGuiCol_WindowBg, p.background);
    set(ImGuiCol_ChildBg, 0);
    set(ImGuiCol_PopupBg, dark ? rgb(0x242428) : rgb(0xFFFFFF));
    set(ImGuiCol_Border, p.divider);
    set(ImGuiCol_ScrollbarBg, 0);
    set(ImGuiCol_ScrollbarGrab, with_opacity(p.text_faint, 0.55f));
    set(ImGuiCol_ScrollbarGrabHovered, p.text_faint);
    set(ImGuiCol_ScrollbarGrabActive, p.text_muted);
    set(ImGuiCol_TextSelectedBg, p.accent_soft);
    set(ImGuiCol_NavCursor, p.accent);
    set(ImGuiCol_ModalWindowDimBg, p.scrim);
    // Replaces the whole current style, so changes made to it elsewhere are lost on each call.
    ImGui::GetStyle() = style;
}
