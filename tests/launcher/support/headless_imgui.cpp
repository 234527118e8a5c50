/*
 * Builds an ImGui context that lays out and draws the launcher's widgets with no window or
 * renderer, for tests that read geometry from draw lists. A frame is begin_frame, then the widgets
 * under test, then end_frame. draw_list returns the current window's list, which is the test
 * window only between begin_frame and end_frame, so reads belong there.
 */
#include "launcher/support/headless_imgui.h"

#include <algorithm>

#include "launcher/animation.h"
#include "launcher/fonts.h"
#include "launcher/theme.h"
#include "launcher/widget_layer.h"

namespace launchertest {

HeadlessImGui::HeadlessImGui(float scale, bool dark) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 900);
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    load_fonts();
    set_dark_theme(dark);
    apply_style(scale);
    // Shapes without anti-aliased fringes, so vertices lie on the shapes' edges.
    ImGui::GetStyle().AntiAliasedFill = false;
    ImGui::GetStyle().AntiAliasedLines = false;
}

HeadlessImGui::~HeadlessImGui() {
    ImGui::DestroyContext();
    // The widget layer is reset after the context is gone, so the next HeadlessImGui starts with
    // none.
    reset_widget_layer();
}

void HeadlessImGui::begin_frame(float seconds) {
    ImGui::GetIO().DeltaTime = seconds;
    frame_tick(seconds);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##test", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
}

void HeadlessImGui::end_frame() {
    ImGui::End();
    ImGui::Render();
}

ImDrawList* HeadlessImGui::draw_list() const { return ImGui::GetWindowDrawList(); }

ImRect HeadlessImGui::vertex_bounds(int first) const {
    const ImDrawList* draw = draw_list();
    // The bounds start inverted so the first Add sets both corners; with no vertices from `first`
    // on, the result stays inverted, min at 1e9 and max at -1e9.
    ImRect bounds(ImVec2(1e9f, 1e9f), ImVec2(-1e9f, -1e9f));
    for (int i = first; i < draw->VtxBuffer.Size; ++i) bounds.Add(draw->VtxBuffer[i].pos);
    return bounds;
}

}  // namespace launchertest
