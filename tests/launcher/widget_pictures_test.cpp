// Every widget drawn in both themes through ImGui's SDL renderer back end into a surface,
// kept as a picture and compared with the reference pictures in the test data.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui_impl_sdlrenderer3.h>

#include <string>
#include <vector>

#include "launcher/card.h"
#include "launcher/focus.h"
#include "launcher/screenshot.h"
#include "launcher/support/headless_imgui.h"
#include "launcher/support/same_picture.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

using namespace launchertest;

namespace {

// Draws one of every launcher widget into a 760 by 700 surface and compares the saved picture with
// a reference, once for each theme. DrawGallery places the widgets at fixed scaled offsets from a
// start at (20, 20). The test makes an SDL surface with a software renderer drawing into it, opens
// a HeadlessImGui context in the chosen theme and connects ImGui's SDL renderer back end to that
// renderer. Only the second of two drawn frames is saved. The back end is shut down inside the
// context's scope, and the renderer and surface are destroyed after it.
constexpr int kWidth = 760, kHeight = 700;

// One of every widget in the cards and rows the pages use; the first toggle has the focus.
void DrawGallery() {
    const Palette& p = palette();
    ImGui::SetCursorScreenPos(ImVec2(scaled(20), scaled(20)));
    ImGui::BeginGroup();
    const float width = scaled(720);
    Card display = begin_card("DISPLAY", width);
    // Requested before the first toggle is drawn, so that toggle takes the focus and its ring is
    // in the picture.
    request_first_focus();
    card_row(display, "Full screen", "F11 switches while playing.", 42, 24,
             [] { toggle("##fullscreen", true); });
    row_divider(width);
    card_row(display, "Muted", "Start the game with no sound. The game's menu switches it back on.",
             42, 24, [] { toggle("##muted", false); });
    row_divider(width);
    // Static so the selection stays the same from one frame to the next.
    static int preset = 1;
    const std::vector<std::string> presets = {"Pure: as in the arcade", "Enhanced: recommended",
                                              "Custom"};
    // card_row gets each control's base size: 42 by 24 for a toggle, 280 by 36 for this dropdown,
    // and 350 by 34 for the two binding slots below (170 + 10 + 170).
    card_row(display, "Preset", nullptr, 280, 36,
             [&] { dropdown("##preset", presets, &preset, scaled(280)); });
    row_divider(width);
    card_row(display, "Up", nullptr, 350, 34, [] {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        binding_slot("##key", "Up", false, scaled(170));
        // The second slot starts 180 to the right: the first slot's 170 plus a gap of 10.
        ImGui::SetCursorScreenPos(ImVec2(at.x + scaled(180), at.y));
        binding_slot("##pad", "Press a button...", true, scaled(170));
    });
    display.end();
    gap(20);

    const ImVec2 row = ImGui::GetCursorScreenPos();
    button({"Play", "play"}, ButtonKind::primary, true, scaled(200), scaled(48));
    // Each button starts 12 after the one before (200 + 12 = 212, 212 + 130 + 12 = 354, 354 + 150
    // + 12 = 516) and 6 lower, which centres a 36-tall button beside the 48-tall one.
    ImGui::SetCursorScreenPos(ImVec2(row.x + scaled(212), row.y + scaled(6)));
    button("Choose\xE2\x80\xA6", ButtonKind::secondary, true, scaled(130), scaled(36));
    ImGui::SetCursorScreenPos(ImVec2(row.x + scaled(354), row.y + scaled(6)));
    button("Add to Steam", ButtonKind::secondary, false, scaled(150), scaled(36));
    ImGui::SetCursorScreenPos(ImVec2(row.x + scaled(516), row.y + scaled(6)));
    button("Back to the usual layout", ButtonKind::ghost, true, scaled(200), scaled(36));
    // Back to the left edge, below the tallest button of the row.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + scaled(48)));
    gap(20);

    // A static buffer, so the text "run" stays in the field across both frames.
    static char search[128] = "run";
    search_field("##search", search, sizeof search, "Search features", width);
    gap(20);

    const ImVec2 lists = ImGui::GetCursorScreenPos();
    nav_item("Game", true, true, scaled(180));
    nav_item("Features", false, true, scaled(180));
    // The second column starts 200 to the right: the nav items' 180 plus 20.
    ImGui::SetCursorScreenPos(ImVec2(lists.x + scaled(200), lists.y));
    choice_row("saves/", true, scaled(300));
    // One choice_row height lower, which is 34 at scale 1.
    ImGui::SetCursorScreenPos(ImVec2(lists.x + scaled(200), lists.y + scaled(34)));
    choice_row("vtrl.zip", false, scaled(300));
    const float icons_y = lists.y + scaled(18);
    check_mark(p.success, ImVec2(lists.x + scaled(540), icons_y), scaled(12));
    cross_mark(p.danger, ImVec2(lists.x + scaled(570), icons_y), scaled(12));
    chevron(p.text_muted, true, ImVec2(lists.x + scaled(600), icons_y), scaled(8));
    chevron(p.text_muted, false, ImVec2(lists.x + scaled(630), icons_y), scaled(8));
    // 80 below the top of the lists, past both nav items.
    ImGui::SetCursorScreenPos(ImVec2(lists.x, lists.y + scaled(80)));
    const std::string path = ellipsize_front(
        "/home/player/games/arcade/sets/and/more/folders/vtrl.zip", false, 14, scaled(300));
    draw_text(path.c_str(), false, p.text, 14);
    draw_text(
        "Not usable: a file of the set is missing. Other versions and regions of the game "
        "will not work.",
        false, p.danger, 12.5f, scaled(400));
    ImGui::EndGroup();
}

class WidgetPictures : public testing::TestWithParam<bool> {};

TEST_P(WidgetPictures, MatchTheReferencePicture) {
    const bool dark = GetParam();
    // The software renderer draws straight into this surface's pixels, so no window is needed.
    SDL_Surface* surface = SDL_CreateSurface(kWidth, kHeight, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        HeadlessImGui ui(1.0f, dark);
        ImGui::GetStyle().AntiAliasedFill = true;
        ImGui::GetStyle().AntiAliasedLines = true;
        // ImGui's display covers the whole surface.
        ImGui::GetIO().DisplaySize = ImVec2(kWidth, kHeight);
        ASSERT_TRUE(ImGui_ImplSDLRenderer3_Init(renderer));
        // Both frames are drawn in full and only the second is kept, so whatever the first frame
        // sets up, such as the requested focus, appears in the picture.
        for (int frame = 0; frame < 2; ++frame) {
            ImGui_ImplSDLRenderer3_NewFrame();
            ui.begin_frame();
            DrawGallery();
            ui.end_frame();
            // Each frame clears to the theme's background colour at full opacity before ImGui's
            // draw data is rendered on top.
            const ImVec4 background = ImGui::ColorConvertU32ToFloat4(palette().background);
            SDL_SetRenderDrawColorFloat(renderer, background.x, background.y, background.z, 1);
            SDL_RenderClear(renderer);
            ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
        }
        const std::string name = dark ? "widgets_dark.png" : "widgets_light.png";
        // Written to the test's temporary folder; on a mismatch the message gives this path.
        const std::string drawn = testing::TempDir() + name;
        std::string message;
        ASSERT_TRUE(save_screenshot(renderer, drawn, message)) << message;
        EXPECT_TRUE(SamePicture(drawn, LauncherReference(name))) << "drawn: " << drawn;
        // Shut down while the HeadlessImGui context still exists, and before the renderer it was
        // given is destroyed.
        ImGui_ImplSDLRenderer3_Shutdown();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
}

// The parameter is the dark switch, so true runs as "Dark" and false as "Light".
INSTANTIATE_TEST_SUITE_P(Themes, WidgetPictures, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
