/*
 * Draws rounded panels that hold rows of text, each with an optional control on the right.
 * begin_card records the window's draw list and top-left corner, splits the list into two channels
 * and draws the rows into channel 1. Card::end then fills channel 0 down to wherever the cursor
 * stopped and merges the channels, which puts the fill under rows whose height was not known in
 * advance. Calls go begin_card, then card_row and row_divider, then end once, all in the same
 * window.
 */
#include "launcher/card.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "launcher/text.h"
#include "launcher/theme.h"

Card begin_card(const char* heading, float width) {
    if (heading && *heading) {
        draw_text(heading, true, palette().text_muted, 12.5f);
        gap(10);
    }
    Card card;
    card.draw = ImGui::GetWindowDrawList();
    card.start = ImGui::GetCursorScreenPos();
    card.width = width;
    card.draw->ChannelsSplit(2);
    card.draw->ChannelsSetCurrent(1);
    return card;
}

void card_row(const Card& card, const char* title, const char* subtitle, float control_w,
              float control_h, const std::function<void()>& draw_control) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float top = origin.y, left = origin.x;
    ImGui::SetCursorScreenPos(ImVec2(left + scaled(18), top + scaled(14)));
    ImGui::BeginGroup();
    // Text is kept clear of both 18-pixel side paddings, the control and a 24-pixel gap: a
    // 600-wide card with a 110-pixel control at scale 1 leaves 600 - 36 - 110 - 24 = 430 for text.
    const float text_width = card.width - 2 * scaled(18) - scaled(control_w) - scaled(24);
    draw_text(title, false, palette().text, 14, text_width);
    if (subtitle && *subtitle) {
        gap(3);
        draw_text(subtitle, false, palette().text_muted, 12.5f, text_width);
    }
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + scaled(14);
    if (draw_control) {
        // The control is centred on the row's height, which the wrapped text sets: a 60-pixel row
        // with a 36-pixel control puts its top 12 below the row's top.
        ImGui::SetCursorScreenPos(ImVec2(left + card.width - scaled(18) - scaled(control_w),
                                         top + std::round((bottom - top - scaled(control_h)) / 2)));
        draw_control();
    }
    ImGui::SetCursorScreenPos(ImVec2(left, bottom));
    ImGui::ItemSize(ImVec2(card.width, 0));
}

void row_divider(float width) {
    // At least one pixel and a whole number of them: scale 1.5 gives 1, scale 2 gives 2.
    const float thickness = std::max(1.0f, std::floor(ui_scale()));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x + scaled(18), at.y),
                                              ImVec2(at.x + width - scaled(18), at.y + thickness),
                                              palette().divider);
    ImGui::ItemSize(ImVec2(width, thickness));
}

void Card::end() {
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(start, ImVec2(start.x + width, ImGui::GetCursorScreenPos().y),
                        palette().card, scaled(14));
    draw->ChannelsMerge();
}
