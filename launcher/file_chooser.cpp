/*
 * An in-window browser for picking the ROM set, used when navigation comes from a gamepad.
 * open_file_chooser lists the starting folder and requests the popup. draw_file_chooser, called on
 * each pass, opens the popup, draws a ".." row and each entry, and applies at most one result
 * after all rows are drawn. chooser_list_changed marks a freshly listed folder, so the list
 * scrolls to the top and focus lands on its first row.
 */
#include <SDL3/SDL.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "launcher/app.h"
#include "launcher/focus.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kPopup[] = "##browse";

bool is_folder(const fs::path& path) {
    std::error_code error;
    // The error_code form turns a path that can't be read into false instead of throwing.
    return !path.empty() && fs::is_directory(path, error);
}

fs::path start_folder(const std::string& rom_set_path) {
    // Starts beside the current set when its folder still exists, then in home, then in the
    // working folder; current_path gives an empty path on error.
    if (!rom_set_path.empty()) {
        const fs::path parent = fs::path(rom_set_path).parent_path();
        if (is_folder(parent)) return parent;
    }
    if (const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME); home && *home) return home;
    std::error_code error;
    return fs::current_path(error);
}

bool has_parent(const fs::path& folder) {
    // A root such as "/" is its own parent, so it gets no ".." row; "/home" has the parent "/".
    return folder.has_parent_path() && folder.parent_path() != folder;
}

}  // namespace

void App::open_file_chooser() {
    list_chooser_folder(start_folder(rom_set_path));
    // Only flags the request; draw_file_chooser opens the popup on its next call.
    chooser_open_request = true;
}

void App::list_chooser_folder(const fs::path& folder) {
    chooser_folder = chooser_folder_form(folder);
    chooser_entries = list_chooser_entries(chooser_folder, profile->file_filter.pattern);
    // Read once by draw_file_chooser to reset scroll and focus for the new listing.
    chooser_list_changed = true;
}

// A modal list of folders and ROM set files that a gamepad can work alone.
void App::draw_file_chooser() {
    if (chooser_open_request) {
        chooser_open_request = false;
        // Cleared at once, so OpenPopup is called only once per request.
        ImGui::OpenPopup(kPopup);
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The popup is 48 scaled pixels smaller than the viewport, capped at 640 by 520; an 800-wide
    // viewport at scale 1 gives min(752, 640) = 640.
    ImGui::SetNextWindowSize(ImVec2(std::min(viewport->Size.x - scaled(48), scaled(640)),
                                    std::min(viewport->Size.y - scaled(48), scaled(520))));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(scaled(18), scaled(18)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, scaled(14));
    const bool open = ImGui::BeginPopupModal(
        kPopup, nullptr,
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
            ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
            ImGuiWindowFlags_NoSavedSettings);
    // The two style vars only need to cover the window's creation in BeginPopupModal.
    ImGui::PopStyleVar(2);
    // While the popup is closed, each pass ends here after handling any open request.
    if (!open) return;

    const Palette& p = palette();
    const float width = ImGui::GetContentRegionAvail().x;
    draw_text("Choose the file", true, p.text, 17);
    gap(4);
    draw_text(ellipsize_front(chooser_folder.string(), false, 12.5f, width).c_str(), false,
              p.text_muted, 12.5f);
    gap(12);

    enum class Result { none, up, open_folder, pick_file, cancel };
    Result result = Result::none;
    // Rows only record a result. The folder and entries change after the loop, because relisting
    // inside it would replace chooser_entries while the loop reads them.
    size_t chosen = 0;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    // Leaves 48 scaled pixels below the list for the Cancel button.
    ImGui::BeginChild("##list", ImVec2(width, ImGui::GetContentRegionAvail().y - scaled(48)),
                      ImGuiChildFlags_NavFlattened);
    const bool changed = chooser_list_changed;
    if (changed) {
        chooser_list_changed = false;
        ImGui::SetScrollY(0);
    }
    const float row_width = width - scaled(14);
    const bool up_row = has_parent(chooser_folder);
    if (up_row) {
        if (choice_row("..", false, row_width)) result = Result::up;
        // The first row of a new listing takes the focus: ".." when there is one, else entry 0
        // below.
        if (changed) focus_last_item();
    }
    for (size_t i = 0; i < chooser_entries.size(); ++i) {
        const ChooserEntry& entry = chooser_entries[i];
        // PushID(i) keeps apart rows that show the same text.
        ImGui::PushID(int(i));
        const std::string shown = ellipsize_front(entry.name + (entry.is_folder ? "/" : ""), false,
                                                  14, row_width - scaled(24));
        if (choice_row({shown.c_str(), "entry"}, false, row_width)) {
            result = entry.is_folder ? Result::open_folder : Result::pick_file;
            chosen = i;
        }
        if (changed && !up_row && i == 0) focus_last_item();
        ImGui::PopID();
    }
    if (chooser_entries.empty()) {
        gap(8);
        draw_text("Nothing here to choose.", false, p.text_muted, 14);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    gap(12);
    // Escape and the gamepad's right face button also cancel; false stops a held key from
    // repeating.
    if (button("Cancel", ButtonKind::secondary, true, scaled(110), scaled(36)) ||
        ImGui::IsKeyPressed(ImGuiKey_Escape, false) ||
        ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight, false))
        result = Result::cancel;

    switch (result) {
        case Result::up:
            list_chooser_folder(chooser_folder.parent_path());
            break;
        case Result::open_folder:
            list_chooser_folder(chooser_folder / chooser_entries[chosen].name);
            break;
        case Result::pick_file:
            // A file hands its full path to use_game_file and closes the popup; a folder only
            // relists and leaves it open.
            use_game_file((chooser_folder / chooser_entries[chosen].name).string());
            ImGui::CloseCurrentPopup();
            break;
        case Result::cancel:
            ImGui::CloseCurrentPopup();
            break;
        case Result::none:
            break;
    }
    ImGui::EndPopup();
}
