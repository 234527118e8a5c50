#pragma once
#include <imgui.h>
#include <imgui_internal.h>

namespace launchertest {

// An ImGui context with the launcher's fonts, theme and style and no back end: frames are
// laid out and drawn into draw lists that the tests read.
class HeadlessImGui {
  public:
    explicit HeadlessImGui(float scale = 1.0f, bool dark = true);
    ~HeadlessImGui();

    // Starts a frame `seconds` after the previous one, inside one full-size window.
    void begin_frame(float seconds = 1.0f / 60);
    void end_frame();

    // The test window's draw list, and its vertices from `first` on.
    ImDrawList* draw_list() const;
    ImRect vertex_bounds(int first) const;
};

}  // namespace launchertest
