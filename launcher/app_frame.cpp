/*
 * Draws the launcher's window as a full-viewport root with a sidebar and the current page. Before
 * drawing, each frame takes the dialog's choice, notices a finished game and runs the navigation
 * pass. Navigation works one frame late: presses record left_nav_id and right_from_sidebar, and
 * the next navigate reads where ImGui's focus actually went. popup_open and sidebar_focused are
 * likewise set during drawing and read by the next frame.
 */
#include <imgui_internal.h>

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <string>

#include "launcher/animation.h"
#include "launcher/app.h"
#include "launcher/core/data_folder.h"
#include "launcher/focus.h"
#include "launcher/core/game_profile.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

namespace {

// Sizes in unscaled pixels; each use goes through scaled().
constexpr float kSidebarWidth = 220;
constexpr float kPageMarginX = 44, kPageMarginY = 40;
constexpr float kContentWidth = 720;

// With repeat true, a held key counts again on ImGui's key-repeat frames.
bool any_pressed(std::initializer_list<ImGuiKey> keys, bool repeat) {
    for (ImGuiKey key : keys)
        if (ImGui::IsKeyPressed(key, repeat)) return true;
    return false;
}

}  // namespace

void App::frame() {
    // The dialog result is taken before drawing, so a chosen set shows in this same frame.
    take_dialog_result();
    notice_game_end();
    navigate();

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
    // Read after End so it covers popups opened while drawing; the next frame's navigate and stick
    // scrolling use it.
    popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

void App::take_dialog_result() {
    std::string path;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Swapping empties chosen_path under the lock, so each dialog choice is used once.
        path.swap(chosen_path);
        failed = dialog_failed;
        dialog_failed = false;
    }
    if (!path.empty()) use_game_file(path);
    if (failed) open_file_chooser();
}

// The game may have changed its features in its own menu: read them again once it ends.
void App::notice_game_end() {
    const bool running = game.running();
    // Only the frame where running turns false reloads settings.ini.
    if (game_was_running && !running) {
        load_settings_ini();
        gamepad_focus_request = watch_first_gamepad && SDL_HasGamepad();
    }
    game_was_running = running;
}

// The moves between the sidebar and the page that ImGui's own navigation does not make.
void App::navigate() {
    bool pad_held = false;
    // Any held gamepad key keeps two more frames drawing; after its release, outside a capture,
    // the release wait ends and the cursor shows again.
    for (int key = ImGuiKey_GamepadStart; key <= ImGuiKey_GamepadRStickDown; ++key)
        pad_held = pad_held || ImGui::IsKeyDown(ImGuiKey(key));
    if (pad_held) {
        keep_animating(2);
    } else if (capture_slot < 0 && gamepad_release_wait) {
        gamepad_release_wait = false;
        show_nav_cursor();
    }

    const ImGuiID nav = ImGui::GetCurrentContext()->NavId;
    if (gamepad_focus_request && nav != 0) {
        show_nav_cursor();
        gamepad_focus_request = false;
        // Only the first gamepad focus of the session is recorded for Play to take over.
        first_focus_id = first_focus_pending ? nav : 0;
        first_focus_pending = false;
    }
    // While a text field has input, pending sidebar moves are dropped, leaving the arrows to the
    // text.
    if (ImGui::GetIO().WantTextInput) {
        left_nav_id = 0;
        focus_content_request = false;
        right_from_sidebar = false;
        return;
    }

    // What last frame's presses did: Left that could not move leaves the page, Right from
    // the sidebar enters it.
    const bool back_to_sidebar = left_nav_id != 0 && left_nav_id == nav && !sidebar_focused;
    focus_content_request = right_from_sidebar && sidebar_focused;
    left_nav_id = 0;
    right_from_sidebar = false;
    // These states also cancel a Right that was waiting to enter the page.
    if (capture_slot >= 0 || gamepad_release_wait || busy() || popup_open) {
        focus_content_request = false;
        return;
    }

    if (sidebar_focused && nav_cursor_shown() &&
        any_pressed({ImGuiKey_RightArrow, ImGuiKey_GamepadDpadRight, ImGuiKey_GamepadLStickRight},
                    true)) {
        right_from_sidebar = true;
        // Extra frames make sure the next navigate runs to see the result of this press.
        keep_animating(3);
    }
    if (back_to_sidebar) focus_sidebar_request = true;
    if (nav_cursor_shown() &&
        any_pressed({ImGuiKey_LeftArrow, ImGuiKey_GamepadDpadLeft, ImGuiKey_GamepadLStickLeft},
                    true)) {
        left_nav_id = nav;
        keep_animating(3);
    }
    const bool next = ImGui::IsKeyPressed(ImGuiKey_GamepadR1, false);
    const bool previous = ImGui::IsKeyPressed(ImGuiKey_GamepadL1, false);
    // R1 and L1 together cancel out; clamping keeps page 2 with R1 and page 0 with L1.
    if (next != previous) {
        page = std::clamp(page + (next ? 1 : -1), 0, page_count() - 1);
        focus_sidebar_request = true;
    } else if (any_pressed({ImGuiKey_Escape, ImGuiKey_GamepadFaceRight}, false)) {
        focus_sidebar_request = true;
    }
}

void App::draw_sidebar(float height) {
    const ImVec2 at = ImGui::GetMainViewport()->Pos;
    const Palette& p = palette();
    ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(24), at.y + scaled(28)));
    draw_text(kLauncherTitle, true, p.text, 17);
    ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(24), at.y + scaled(50)));
    draw_text(profile->subtitle.c_str(), false, p.text_muted, 12.5f);

    // The indicator slides between rows 38 scaled pixels apart, matching the items placed below.
    const float t = animate(ImHashStr("nav-indicator"), float(page), kRateSelect);
    const ImVec2 indicator(at.x + scaled(20), at.y + scaled(100) + t * scaled(38));
    ImGui::GetWindowDrawList()->AddRectFilled(
        indicator, ImVec2(indicator.x + scaled(180), indicator.y + scaled(36)), p.control_hover,
        scaled(10));

    const char* const names[page_count()] = {"Game", profile->features_title.c_str(),
                                             "Controllers"};
    // Taken before the loop, so a click that changes page still leaves this pass's highlight and
    // focus request on the page shown when it began.
    const int shown = page;
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    bool focused = false;
    for (int i = 0; i < page_count(); ++i) {
        ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(20), at.y + scaled(100) + i * scaled(38)));
        ImGui::PushID(i);
        if (nav_item(names[i], i == shown, sidebar_focused || i == shown, scaled(180))) page = i;
        if (g.NavId != 0 && g.NavId == ImGui::GetItemID()) {
            focused = true;
            // Only a move onto a different item, by keyboard or gamepad, switches the page: focus
            // follows the cursor down the sidebar.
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
    // NoNav keeps the child window itself out of navigation; the inner push turns it off again for
    // the page's items, and the pops run in reverse order.
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
    // Each page has its own child ID, so each keeps its own scroll position.
    ImGui::BeginChild(ImGuiID(100 + page), ImVec2(width, height),
                      ImGuiChildFlags_AlwaysUseWindowPadding);
    ImGui::PushItemFlag(ImGuiItemFlags_NoNav, false);
    if (focus_content_request) {
        ImGui::SetScrollY(0);
        request_first_focus();
        focus_content_request = false;
    }
    // Right-stick scrolling runs at 1100 scaled pixels per second: fully down at 60 frames per
    // second moves about 18 pixels a frame, held within the scroll range.
    const float stick = ImGui::GetKeyData(ImGuiKey_GamepadRStickDown)->AnalogValue -
                        ImGui::GetKeyData(ImGuiKey_GamepadRStickUp)->AnalogValue;
    if (stick != 0 && !popup_open)
        ImGui::SetScrollY(
            std::clamp(ImGui::GetScrollY() + stick * scaled(1100) * ImGui::GetIO().DeltaTime, 0.0f,
                       ImGui::GetScrollMaxY()));
    // The page is at most 720 scaled pixels wide, narrower when the window leaves less room inside
    // the margins.
    const float content = std::min(scaled(kContentWidth), width - 2 * scaled(kPageMarginX));
    switch (page) {
        case 0:
            draw_game_page(content);
            break;
        case 1:
            draw_features_page(content);
            break;
        // Any page number other than 0 or 1 draws the Controllers page.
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
