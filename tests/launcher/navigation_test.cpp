// The moves between the sidebar and the page, on App's frames under a headless ImGui context:
// keys are queued before a frame and let go after it.
#include <gtest/gtest.h>

#include <initializer_list>

#include "launcher/animation.h"
#include "launcher/app.h"
#include "launcher/support/headless_imgui.h"
#include "launcher/support/sandbox.h"

using namespace launchertest;

namespace {

class Navigation : public testing::Test {
  protected:
    // Gamepad keys count only with a gamepad back end; the first frames place the focus.
    void SetUp() override {
        ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_HasGamepad;
        press({}, 2);
    }

    // One frame with `keys` pressed, then `idle` frames without.
    void press(std::initializer_list<ImGuiKey> keys, int idle = 3) {
        ImGuiIO& io = ImGui::GetIO();
        for (ImGuiKey key : keys) io.AddKeyEvent(key, true);
        frame();
        for (ImGuiKey key : keys) io.AddKeyEvent(key, false);
        for (int i = 0; i < idle; ++i) frame();
    }

    void frame() {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        frame_tick(1.0f / 60);
        ImGui::NewFrame();
        app_.frame();
        ImGui::Render();
    }

    Sandbox sandbox_;
    HeadlessImGui imgui_;
    App app_{nullptr};
};

TEST_F(Navigation, ArrowsEscapeAndLeftMoveBetweenSidebarAndPage) {
    ASSERT_TRUE(app_.sidebar_focused);   // the window's first item: the Game button
    press({ImGuiKey_UpArrow});           // shows the focus, nothing above
    press({ImGuiKey_RightArrow});        // into the page: its first item, Choose…
    EXPECT_FALSE(app_.sidebar_focused);
    press({ImGuiKey_LeftArrow});         // nothing to its left: back to Game
    EXPECT_TRUE(app_.sidebar_focused);
    press({ImGuiKey_RightArrow});
    press({ImGuiKey_DownArrow});         // inside the page
    EXPECT_FALSE(app_.sidebar_focused);
    press({ImGuiKey_Escape});
    EXPECT_TRUE(app_.sidebar_focused);
    EXPECT_EQ(app_.page, 0);
    press({ImGuiKey_DownArrow});         // down the sidebar switches pages
    EXPECT_EQ(app_.page, 1);
    EXPECT_TRUE(app_.sidebar_focused);
}

TEST_F(Navigation, ShouldersStepThroughThePagesWithoutWrapping) {
    const struct {
        int from;
        std::initializer_list<ImGuiKey> keys;
        int to;
    } cases[] = {
        {0, {ImGuiKey_GamepadR1}, 1},
        {2, {ImGuiKey_GamepadR1}, 2},
        {1, {ImGuiKey_GamepadL1}, 0},
        {0, {ImGuiKey_GamepadL1}, 0},
        {1, {ImGuiKey_GamepadL1, ImGuiKey_GamepadR1}, 1},
    };
    for (const auto& c : cases) {
        app_.page = c.from;
        press(c.keys);
        EXPECT_EQ(app_.page, c.to) << "from page " << c.from;
    }
}

TEST_F(Navigation, NothingMovesWhileABindingWaitsOrAPopupIsOpen) {
    app_.capture_slot = 0;
    press({ImGuiKey_GamepadR1});
    EXPECT_EQ(app_.page, 0);
    app_.capture_slot = -1;
    app_.open_file_chooser();
    press({}, 1);
    press({ImGuiKey_GamepadR1});
    EXPECT_TRUE(app_.popup_open);
    EXPECT_EQ(app_.page, 0);
}

}  // namespace
