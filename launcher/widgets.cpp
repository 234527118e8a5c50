/*
 * Draws the launcher's own controls straight into the current window's draw list over a rectangle
 * at the cursor. Most controls hash their ID text with widget_id, give the rectangle to
 * item_behavior for hover, hold and press, and pass those states to animate. Each animated value
 * uses a small offset from the ID (id + 1, id + 2, up to id + 8 in dropdown), so every eased value
 * keeps its own entry. Colours are then mixed from the palette by those values, and focus_ring is
 * drawn over the rectangle. Each control returns whether it was pressed or changed this frame.
 */
#include "launcher/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "launcher/animation.h"
#include "launcher/focus.h"
#include "launcher/fonts.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widget_layer.h"

namespace {

// Screen coordinates taken from the cursor; the rectangle reserves no layout space by itself.
ImRect rect_at_cursor(float width, float height) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    return ImRect(at, ImVec2(at.x + width, at.y + height));
}

// A whole text in a weight and size: at `x`, vertically centred in `rect`, or horizontally
// too when `x` is negative. Whole pixels either way.
void draw_label(const ImRect& rect, float x, const char* text, ImU32 colour, bool semibold,
                float size) {
    ImGui::PushFont(launcher_font(semibold), size);
    const ImVec2 extent = ImGui::CalcTextSize(text);
    // Horizontal centring uses the measured text width, but vertical centring uses the font size,
    // so labels of one size share a baseline whatever their glyphs.
    if (x < 0) x = rect.Min.x + (rect.GetWidth() - extent.x) / 2;
    const float y = rect.Min.y + (rect.GetHeight() - ImGui::GetFontSize()) / 2;
    ImGui::GetWindowDrawList()->AddText(ImVec2(std::round(x), std::round(y)), colour, text);
    ImGui::PopFont();
}

float flag(bool value) { return value ? 1.0f : 0.0f; }

}  // namespace

ImGuiID widget_id(const char* id) {
    // Hashes the whole string with the seed on top of the current window's ID stack, so IDs pushed
    // around the call (as dropdown pushes one per row) keep equal texts apart.
    return ImHashData(id, std::strlen(id), ImGui::GetCurrentWindowRead()->IDStack.back());
}

bool button(const WidgetLabel& label, ButtonKind kind, bool enabled, float min_width, float height) {
    const ImGuiID id = widget_id(label.id);
    // Buttons 44 unscaled pixels tall or taller get 16-point labels and others get 14; at scale 2,
    // a height of 88 qualifies.
    const float size = height >= scaled(44) ? 16.0f : 14.0f;
    const float label_width = text_width(label.text, true, size);
    // At least the label plus 40 scaled pixels of padding, 20 on each side, or min_width if that
    // is wider.
    const ImRect rect = rect_at_cursor(std::max(label_width + scaled(40), min_width), height);
    bool hovered, held;
    const bool pressed = item_behavior(rect, id, enabled, enabled, &hovered, &held);
    const float hover = animate(id + 1, flag(hovered), kRateHover);
    const float press = animate(id + 2, flag(held), kRatePress);

    const Palette& p = palette();
    ImU32 fill = 0, text = p.text;
    switch (kind) {
        case ButtonKind::primary:
            fill = mix(p.primary, p.primary_hover, hover);
            text = p.on_primary;
            break;
        case ButtonKind::secondary:
            fill = mix(p.control, p.control_hover, hover);
            break;
        case ButtonKind::ghost:
            // A ghost button has no visible fill at rest: its opacity is the hover amount, from 0
            // to 1.
            fill = with_opacity(p.control, hover);
            break;
    }
    if (!enabled) {
        // Disabled buttons draw fill and label at 40% of their opacity.
        fill = with_opacity(fill, 0.4f);
        text = with_opacity(text, 0.4f);
    }
    ImRect shrunk = rect;
    // Holding shrinks the fill by up to 1.5% of width and height on each side: a 200 by 44 button
    // loses 3 and 0.66 pixels a side at full press, while the label and focus ring keep the full
    // rectangle.
    const float in_x = 0.015f * rect.GetWidth() * press, in_y = 0.015f * rect.GetHeight() * press;
    shrunk.Expand(ImVec2(-in_x, -in_y));
    // A corner radius of half the shrunk height gives the fill round ends.
    if (fill)
        ImGui::GetWindowDrawList()->AddRectFilled(shrunk.Min, shrunk.Max, fill,
                                                  shrunk.GetHeight() / 2);
    draw_label(rect, -1, label.text, text, true, size);
    focus_ring(rect, id, false, rect.GetHeight() / 2);
    return pressed;
}

bool toggle(const char* id_text, bool on) {
    const ImGuiID id = widget_id(id_text);
    // The track is 42 by 24 unscaled pixels; the knob radius is half the height less 2, which is
    // 10 at scale 1.
    const ImRect rect = rect_at_cursor(scaled(42), scaled(24));
    bool hovered, held;
    const bool pressed = item_behavior(rect, id, true, true, &hovered, &held);
    const float on_value = animate(id + 1, flag(on), kRateSelect);
    const float hover = animate(id + 2, flag(hovered), kRateHover);

    const Palette& p = palette();
    const float w = rect.GetWidth(), h = rect.GetHeight();
    const ImU32 off = mix(p.track, p.text_faint, 0.35f * hover);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(rect.Min, rect.Max, mix(off, p.primary, ease_out(on_value)), h / 2);
    const float radius = h / 2 - scaled(2);
    // The knob's centre travels from h/2 to w - h/2 as on_value eases: at scale 1, from 12 to 30
    // pixels past the left edge.
    const ImVec2 centre(rect.Min.x + h / 2 + (w - h) * ease_out(on_value), rect.Min.y + h / 2);
    // A black disc at opacity 30, one pixel lower, is drawn first as the knob's shadow.
    draw->AddCircleFilled(ImVec2(centre.x, centre.y + scaled(1)), radius, rgb(0x000000, 30), 32);
    const ImU32 knob_off = widget_layer().dark ? p.text : rgb(0xFFFFFF);
    // Off, the knob is light (the text colour in the dark theme, white otherwise); on, it blends
    // linearly to the background colour against the primary track.
    draw->AddCircleFilled(centre, radius, mix(knob_off, p.background, on_value), 32);
    focus_ring(rect, id, false, h / 2);
    return pressed;
}

bool search_field(const char* id_text, char* buffer, size_t capacity, const char* hint, float width) {
    // The text input is the field's item: its ID, in a scope of the field's own.
    constexpr char kInput[] = "##input";
    // Pushing the field's hashed ID as a scope makes the input's ID, and the clear button's id +
    // 2, unique to this field.
    ImGui::PushOverrideID(widget_id(id_text));
    const ImGuiID id = ImGui::GetID(kInput);
    const ImRect rect = rect_at_cursor(width, scaled(36));
    const Palette& p = palette();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Read from the context directly: while the text is being edited, the input's ID is the active
    // one, which keeps the field lit as if hovered.
    const bool editing = g.ActiveId == id;
    const float value = animate(
        id + 1, flag(editing || ImGui::IsMouseHoveringRect(rect.Min, rect.Max)), kRateHover);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(rect.Min, rect.Max, mix(p.control, p.control_hover, value), scaled(10));
    const ImVec2 lens(rect.Min.x + scaled(19), (rect.Min.y + rect.Max.y) / 2 - scaled(1));
    draw->AddCircle(lens, scaled(5), p.text_muted, 0, scaled(1.6f));
    draw->AddLine(ImVec2(lens.x + scaled(3.6f), lens.y + scaled(3.6f)),
                  ImVec2(lens.x + scaled(7.5f), lens.y + scaled(7.5f)), p.text_muted, scaled(1.8f));

    ImGui::PushFont(launcher_font(false), 14);
    // The text starts 34 pixels in, past the lens, and is centred vertically for the 14-point font
    // pushed above.
    ImGui::SetCursorScreenPos(
        ImVec2(rect.Min.x + scaled(34),
               rect.Min.y + std::round((rect.GetHeight() - ImGui::GetFontSize()) / 2)));
    // 70 scaled pixels are left out: 34 on the left for the lens and 36 on the right, covering the
    // clear button's 34-pixel area.
    ImGui::SetNextItemWidth(width - scaled(70));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, p.text_faint);
    ImGui::PushStyleColor(ImGuiCol_Text, p.text);
    ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
    bool changed = ImGui::InputTextWithHint(kInput, hint, buffer, capacity,
                                            ImGuiInputTextFlags_EscapeClearsAll);
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
    // A pending first-focus request is cleared and handed to this input, the item just submitted.
    if (widget_layer().first_focus_request) {
        widget_layer().first_focus_request = false;
        focus_last_item();
    }
    // The gamepad's right face button ends editing but keeps the text, unlike Escape, which the
    // flag above makes clear it.
    if (ImGui::IsItemActive() && ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight, false))
        ImGui::ClearActiveID();
    focus_ring(rect, id, false, scaled(10));

    // The clear button exists only while the buffer holds text; pressing it empties the string by
    // its first byte and reports a change.
    if (buffer[0] != '\0') {
        const ImRect clear(ImVec2(rect.Max.x - scaled(34), rect.Min.y), rect.Max);
        ImGui::SetCursorScreenPos(clear.Min);
        bool hovered, held;
        if (item_behavior(clear, id + 2, true, false, &hovered, &held)) {
            buffer[0] = '\0';
            changed = true;
        }
        cross_mark(hovered ? p.text : p.text_muted, clear.GetCenter(), scaled(10));
    }
    ImGui::PopID();
    // The field is one item of its full size in the layout.
    ImGui::SetCursorScreenPos(rect.Min);
    ImGui::ItemSize(rect.GetSize());
    return changed;
}

bool nav_item(const WidgetLabel& label, bool selected, bool navigable, float width) {
    const ImGuiID id = widget_id(label.id);
    const ImRect rect = rect_at_cursor(width, scaled(36));
    bool hovered, held;
    const bool pressed = item_behavior(rect, id, true, navigable, &hovered, &held);
    // Hover shows only on unselected rows, and the label turns semibold once the selection passes
    // halfway.
    const float hover = animate(id + 1, flag(hovered && !selected), kRateHover);
    const float selection = animate(id + 2, flag(selected), kRateSelect);
    const Palette& p = palette();
    ImGui::GetWindowDrawList()->AddRectFilled(rect.Min, rect.Max,
                                              with_opacity(p.control, 0.6f * hover), scaled(10));
    draw_label(rect, rect.Min.x + scaled(14), label.text, mix(p.text_muted, p.text, selection),
               selection > 0.5f, 14);
    focus_ring(rect, id, true, scaled(10));
    return pressed;
}

bool choice_row(const WidgetLabel& label, bool selected, float width) {
    const ImGuiID id = widget_id(label.id);
    const ImRect rect = rect_at_cursor(width, scaled(34));
    bool hovered, held;
    const bool pressed = item_behavior(rect, id, true, true, &hovered, &held);
    const float hover = animate(id + 1, flag(hovered), kRateHover);
    const float selection = animate(id + 2, flag(selected), kRateSelect);
    const Palette& p = palette();
    ImGui::GetWindowDrawList()->AddRectFilled(
        rect.Min, rect.Max, mix(with_opacity(p.control, 0.7f * hover), p.control_hover, selection),
        scaled(8));
    draw_label(rect, rect.Min.x + scaled(12), label.text, p.text, selected, 14);
    focus_ring(rect, id, true, scaled(8));
    return pressed;
}

bool binding_slot(const char* id_text, const char* shown, bool capturing, float width,
                  ImRect* rect_out) {
    const ImGuiID id = widget_id(id_text);
    const ImRect rect = rect_at_cursor(width, scaled(34));
    if (rect_out) *rect_out = rect;
    bool hovered, held;
    // While capturing, the slot passes false where a button passes its enabled flag.
    const bool pressed = item_behavior(rect, id, !capturing, true, &hovered, &held);
    const float hover = animate(id + 1, flag(hovered), kRateHover);
    const float capture = animate(id + 2, flag(capturing), kRateCapture);
    const Palette& p = palette();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The fill goes from control to hover colour to soft accent as capture grows, and an accent
    // outline fades in with it once capture is above 1%.
    draw->AddRectFilled(rect.Min, rect.Max,
                        mix(mix(p.control, p.control_hover, hover), p.accent_soft, capture),
                        scaled(10));
    if (capture > 0.01f)
        draw->AddRect(rect.Min, rect.Max, with_opacity(p.accent, capture), scaled(10), 0,
                      scaled(1.5f));
    // Clipped 8 pixels short of the right edge, so a long binding text is cut inside the slot.
    draw->PushClipRect(rect.Min, ImVec2(rect.Max.x - scaled(8), rect.Max.y), true);
    draw_label(rect, rect.Min.x + scaled(12), shown, capturing ? p.accent : p.text, false, 13);
    draw->PopClipRect();
    focus_ring(rect, id, false, scaled(10));
    return pressed;
}

bool dropdown(const char* id_text, const std::vector<std::string>& items, int* current, float width) {
    const ImGuiID id = widget_id(id_text);
    // The popup and its opening fade use fixed offsets from the dropdown's ID, beside the id + 1
    // used for hover.
    const ImGuiID popup = id + 7, opening = id + 8;
    const ImRect rect = rect_at_cursor(width, scaled(36));
    bool hovered, held;
    const bool pressed = item_behavior(rect, id, true, true, &hovered, &held);
    const bool open = ImGui::IsPopupOpen(popup, ImGuiPopupFlags_None);
    const float hover = animate(id + 1, flag(hovered || open), kRateHover);
    const Palette& p = palette();
    ImGui::GetWindowDrawList()->AddRectFilled(rect.Min, rect.Max,
                                              mix(p.control, p.control_hover, hover), scaled(10));
    if (*current >= 0 && *current < int(items.size()))
        draw_label(rect, rect.Min.x + scaled(14), items[size_t(*current)].c_str(), p.text, false,
                   14);
    chevron(p.text_muted, true, ImVec2(rect.Max.x - scaled(18), rect.GetCenter().y), scaled(8));
    focus_ring(rect, id, false, scaled(10));
    if (pressed) {
        // Opening sets the fade value to 0, so each opening animates from the start.
        ImGui::OpenPopupEx(popup);
        widget_layer().values[opening] = 0.0f;
    }

    bool chosen = false;
    // The popup sits 6 pixels below the field, exactly as wide as it, and at most 320 scaled
    // pixels tall.
    ImGui::SetNextWindowPos(ImVec2(rect.Min.x, rect.Max.y + scaled(6)));
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, scaled(320)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(scaled(6), scaled(6)));
    const bool shown = ImGui::BeginPopupEx(
        popup, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    if (!shown) return false;
    for (int i = 0; i < int(items.size()); ++i) {
        ImGui::PushID(i);
        // Rows are 12 pixels narrower to fit inside the 6-pixel padding on each side, and
        // PushID(i) keeps rows with equal text apart.
        if (choice_row(items[size_t(i)].c_str(), i == *current, width - scaled(12))) {
            *current = i;
            chosen = true;
            ImGui::CloseCurrentPopup();
        }
        // The current item is where focus lands when the popup opens under keyboard or gamepad
        // navigation.
        if (i == *current) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
    }
    // The fade is drawn as an overlay of the popup's own background over the rows, with its
    // opacity falling from 1 to 0 as the opening eases in.
    const float fade = ease_out(animate(opening, 1.0f, kRateOpen));
    if (fade < 1.0f) {
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        ImGui::GetWindowDrawList()->AddRectFilled(
            window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y),
            with_opacity(ImGui::GetColorU32(ImGuiCol_PopupBg), 1.0f - fade),
            ImGui::GetStyle().PopupRounding);
    }
    ImGui::EndPopup();
    return chosen;
}

void check_mark(ImU32 colour, ImVec2 c, float size) {
    const float h = size / 2;
    const ImVec2 points[3] = {ImVec2(c.x - h, c.y), ImVec2(c.x - 0.3f * h, c.y + 0.65f * h),
                              ImVec2(c.x + h, c.y - 0.6f * h)};
    ImGui::GetWindowDrawList()->AddPolyline(points, 3, colour, ImDrawFlags_None, scaled(1.8f));
}

void cross_mark(ImU32 colour, ImVec2 c, float size) {
    // Each arm reaches 0.45 of size from the centre in each direction, so a size-10 cross spans 9
    // pixels.
    const float d = 0.45f * size;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddLine(ImVec2(c.x - d, c.y - d), ImVec2(c.x + d, c.y + d), colour, scaled(1.8f));
    draw->AddLine(ImVec2(c.x - d, c.y + d), ImVec2(c.x + d, c.y - d), colour, scaled(1.8f));
}

void chevron(ImU32 colour, bool down, ImVec2 c, float size) {
    const float h = size / 2;
    ImVec2 points[3];
    // A downward chevron is a V 2h wide and h tall; otherwise the same shape turned to point
    // right.
    if (down) {
        points[0] = ImVec2(c.x - h, c.y - h / 2);
        points[1] = ImVec2(c.x, c.y + h / 2);
        points[2] = ImVec2(c.x + h, c.y - h / 2);
    } else {
        points[0] = ImVec2(c.x - h / 2, c.y - h);
        points[1] = ImVec2(c.x + h / 2, c.y);
        points[2] = ImVec2(c.x - h / 2, c.y + h);
    }
    ImGui::GetWindowDrawList()->AddPolyline(points, 3, colour, ImDrawFlags_None, scaled(1.6f));
}
