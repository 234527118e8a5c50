/*
 * Draws the features page: a preset dropdown, then the game's optional features in group cards,
 * filtered by a search field. The list comes from running the game program with --list-features
 * and stays in feature_list until it is loaded again. Current values are read from settings_ini on
 * each pass. Each change takes the same three steps: prepare_settings_change reloads the file when
 * needed, an ornast setter edits settings_ini, and save_settings_ini writes it.
 */
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/app.h"
#include "launcher/card.h"
#include "launcher/core/data_folder.h"
#include "launcher/core/feature_search.h"
#include "launcher/core/run_capture.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"
#include "menu/ini/feature_choices.h"
#include "menu/ini/feature_list.h"

namespace fs = std::filesystem;

namespace {

// The preset words, in the order of the dropdown's options.
const char* const kPresetWords[] = {"pure", "enhanced", "custom"};

}  // namespace

void App::load_feature_list() {
    // Both are cleared first, so a failed load never leaves the previous list or error showing.
    feature_list.clear();
    feature_list_error.clear();
    const fs::path program = game_program_path();
    std::error_code error;
    if (!fs::exists(program, error)) {
        feature_list_error = "The game program wasn't found next to the launcher.";
        return;
    }
    std::string message;
    // The captured output is parsed even when a message came back; the message only goes to
    // standard error.
    feature_list = ornast::parse_feature_list(run_capture(program, {"--list-features"}, message));
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
}

// The game writes settings.ini from its own menu while it runs: a change made meanwhile goes
// onto the file's lines as they are now, so that neither program undoes the other's changes.
// A file that could not be read is read again too: one mended meanwhile takes the change.
void App::prepare_settings_change() {
    if (busy() || !settings_ini.read_failure().empty()) load_settings_ini();
}

void App::draw_features_page(float width) {
    const Palette& p = palette();
    draw_text(profile->features_title.c_str(), true, p.text, 28);
    gap(8);
    // A profile without its own lead text gets one built from preset_word, the same word the Pure
    // option below uses.
    const std::string lead = profile->features_lead
                                 ? *profile->features_lead
                                 : "Pure plays the game exactly as it was " + profile->preset_word +
                                       ". Enhanced turns on the improvements; or pick your own.";
    draw_text(lead.c_str(), false, p.text_muted, 15, std::min(scaled(620), width));
    gap(26);
    if (profile->show_presets) {
        draw_preset_choice();
        gap(26);
    }
    // Any notice from the settings saves shows in the danger colour above the features.
    if (const std::string notice = settings_ini_saves.notice(); !notice.empty()) {
        draw_text(notice.c_str(), false, p.danger, 14, width);
        gap(20);
    }
    if (!feature_list_error.empty())
        draw_text(feature_list_error.c_str(), false, p.danger, 14, width);
    else if (feature_list.empty())
        draw_text("No optional features yet.", false, p.text_muted, 14, width);
    else
        draw_feature_groups(width);
}

void App::draw_preset_choice() {
    const std::vector<std::string> options{"Pure: as " + profile->preset_word, "Enhanced: recommended",
                                           "Custom"};
    const std::string preset = ornast::feature_preset(settings_ini);
    int current = 0;  // a word that is none of the three shows Pure
    // The last match wins; the three words differ, so at most one matches. Example: preset
    // "custom" gives current 2.
    for (int i = 0; i < int(std::size(kPresetWords)); ++i)
        if (preset == kPresetWords[i]) current = i;
    if (dropdown("preset", options, &current, scaled(280))) {
        prepare_settings_change();
        // The picked index maps back to its word through kPresetWords, so option 1 writes
        // "enhanced".
        ornast::set_feature_preset(settings_ini, feature_list, kPresetWords[current]);
        save_settings_ini();
    }
}

void App::draw_feature_groups(float width) {
    // Ctrl+F or Super+F focuses the search field drawn next, since SetKeyboardFocusHere acts on
    // the following widget.
    if (ImGui::IsKeyChordPressed(ImGuiMod_Ctrl | ImGuiKey_F) ||
        ImGui::IsKeyChordPressed(ImGuiMod_Super | ImGuiKey_F))
        ImGui::SetKeyboardFocusHere();
    search_field("search", search_text, sizeof(search_text), "Search features", width);
    // matches holds indexes into feature_list and groups the group names to show; the count line
    // is drawn only while searching.
    const FeatureSearch search = search_features(feature_list, search_text);
    if (search.searching) {
        gap(8);
        draw_text(search.count_line.c_str(), false, palette().text_muted, 12.5f);
    }
    gap(20);

    // One value per feature, indexed like feature_list, read once for the whole pass.
    const std::vector<int> values = ornast::feature_values(settings_ini, feature_list);
    for (const std::string& group : search.groups) {
        Card card = begin_card(upper_ascii(group).c_str(), width);
        bool first = true;
        // Each group walks all matches and keeps its own, so rows inside a card follow the order
        // of the matches.
        for (size_t index : search.matches) {
            if (feature_list[index].group != group) continue;
            if (!first) row_divider(width);
            first = false;
            // first skips the divider before a card's first row, so dividers only fall between
            // rows.
            draw_feature_row(card, index, values[index]);
        }
        card.end();
        gap(24);
    }
}

void App::draw_feature_row(const Card& card, size_t index, int value) {
    const ornast::FeatureDesc& feature = feature_list[index];
    // The ID comes straight from the feature's key, not from the row's position, so a row keeps
    // its widget state when the search moves it.
    ImGui::PushOverrideID(widget_id(feature.key.c_str()));
    const bool is_switch = feature.choices.empty();
    bool changed = false;
    int chosen = value;
    card_row(card, feature.title.c_str(), feature.help.c_str(), is_switch ? 42 : 190,
             is_switch ? 24 : 36, [&] {
                 if (is_switch) {
                     changed = toggle("on", value != 0);
                     // A switch writes the flip of the shown value: value 0 gives chosen 1, any
                     // nonzero value gives 0.
                     chosen = value != 0 ? 0 : 1;
                 } else {
                     changed = dropdown("choice", feature.choices, &chosen, scaled(190));
                 }
             });
    // The change is applied after card_row returns, outside the row's drawing callback.
    if (changed) {
        prepare_settings_change();
        ornast::set_feature_choice(settings_ini, feature_list, index, chosen);
        save_settings_ini();
    }
    ImGui::PopID();
}
