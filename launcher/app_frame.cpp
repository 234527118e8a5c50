#include <imgui_internal.h>

#include <algorithm>

#include "launcher/animation.h"
#include "launcher/app.h"
#include "launcher/data_folder.h"
#include "launcher/focus.h"
#include "launcher/game_profile.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

namespace {

constexpr float kSidebarWidth = 220;
constexpr float kPageMarginX = 44, kPageMarginY = 40;
constexpr float kContentWidth = 720;

}  // namespace

void App::frame() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always, ImVec2(0, 0));
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::Begin("##root", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    const ImVec2 at = viewport->Pos;
    const float height = viewport->Size.y;
    const float sidebar = scaled(kSidebarWidth);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + sidebar, at.y + height), palette().sidebar);
    draw->AddRectFilled(ImVec2(at.x + sidebar - 1, at.y), ImVec2(at.x + sidebar, at.y + height),
                        palette().divider);
    draw_sidebar(height);
    ImGui::SetCursorScreenPos(ImVec2(at.x + sidebar, at.y));
    draw_page(viewport->Size.x - sidebar, height);
    ImGui::End();
    popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

void App::draw_sidebar(float height) {
    const ImVec2 at = ImGui::GetMainViewport()->Pos;
    const Palette& p = palette();
    ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(24), at.y + scaled(28)));
    draw_text(kLauncherTitle, true, p.text, 17);
    ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(24), at.y + scaled(50)));
    draw_text(game_profile().subtitle.c_str(), false, p.text_muted, 12.5f);

    const float t = animate(ImHashStr("nav-indicator"), float(page), kRateSelect);
    const ImVec2 indicator(at.x + scaled(20), at.y + scaled(100) + t * scaled(38));
    ImGui::GetWindowDrawList()->AddRectFilled(
        indicator, ImVec2(indicator.x + scaled(180), indicator.y + scaled(36)), p.control_hover,
        scaled(10));

    const char* const names[page_count()] = {"Game", game_profile().features_title.c_str(),
                                             "Controllers"};
    const int shown = page;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    bool focused = false;
    for (int i = 0; i < page_count(); ++i) {
        ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(20), at.y + scaled(100) + i * scaled(38)));
        ImGui::PushID(i);
        if (nav_item(names[i], i == shown, sidebar_focused || i == shown, scaled(180))) page = i;
        if (g.NavId != 0 && g.NavId == ImGui::GetItemID()) {
            focused = true;
            if (g.NavId != sidebar_nav_id && sidebar_focused && nav_cursor_shown()) page = i;
        }
        if (focus_sidebar_request && i == shown) {
            focus_last_item();
            focus_sidebar_request = false;
        }
        ImGui::PopID();
    }
    sidebar_nav_id = g.NavId;
    sidebar_focused = focused;

    ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(24), at.y + height - scaled(36)));
    draw_text("Not affiliated with Halvane.", false, p.text_faint, 11.5f, scaled(180));
}

void App::draw_page(float width, float height) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(scaled(kPageMarginX), scaled(kPageMarginY)));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, palette().background);
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
    ImGui::BeginChild(ImGuiID(100 + page), ImVec2(width, height),
                      ImGuiChildFlags_AlwaysUseWindowPadding);
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, false);
    if (focus_content_request) {
        ImGui::SetScrollY(0);
        request_first_focus();
        focus_content_request = false;
    }
    const float stick = ImGui::GetKeyData(ImGuiKey_GamepadRStickDown)->AnalogValue -
                        ImGui::GetKeyData(ImGuiKey_GamepadRStickUp)->AnalogValue;
    if (stick != 0 && !popup_open)
        ImGui::SetScrollY(
            std::clamp(ImGui::GetScrollY() + stick * scaled(1100) * ImGui::GetIO().DeltaTime, 0.0f,
                       ImGui::GetScrollMaxY()));
    const float content = std::min(scaled(kContentWidth), width - 2 * scaled(kPageMarginX));
    switch (page) {
        case 0:
            draw_game_page(content);
            break;
        case 1:
            draw_features_page(content);
            break;
        default:
            draw_controllers_page(content);
            break;
    }
    gap(40);
    ImGui::PopItemFlag();
    ImGui::EndChild();
    ImGui::PopItemFlag();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

// Page contents; empty until the pages are written.
void App::draw_game_page(float) {}
void App::draw_features_page(float) {}
void App::draw_controllers_page(float) {}
