/*
 * Draws the game page from top to bottom: the ROM set card, the optional display and sound
 * switches, the Play button with its status line, and the Steam card. The set's check result is
 * read under the mutex, since check_code and check_message are shared with whatever writes them.
 * draw_play decides play_enabled, and the Steam card reuses it, so Add to Steam is enabled only
 * when Play is.
 */
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>

#include "launcher/app.h"
#include "launcher/card.h"
#include "launcher/core/data_folder.h"
#include "launcher/focus.h"
#include "launcher/core/rom_set_check.h"
#include "launcher/core/steam_shortcuts.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widgets.h"

namespace {

bool game_program_found() {
    std::error_code error;
    return std::filesystem::exists(game_program_path(), error);
}

}  // namespace

void App::draw_game_page(float width) {
    const Palette& p = palette();
    draw_text(kLauncherTitle, true, p.text, 28);
    if (!profile->intro.empty()) {
        gap(8);
        draw_text(profile->intro.c_str(), false, p.text_muted, 15, std::min(scaled(620), width));
    }
    gap(26);
    draw_rom_set_card(width);
    draw_switch_cards(width);
    gap(28);
    bool play_enabled = false;
    draw_play(width, play_enabled);
    draw_steam_card(width, play_enabled);
}

void App::draw_rom_set_card(float width) {
    int code;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Copied out under the lock, so no drawing happens while the mutex is held.
        code = check_code;
        message = check_message;
    }
    const bool have_set = !rom_set_path.empty();
    const std::string shown = ellipsize_front(have_set ? rom_set_path : profile->no_set_text, false,
                                              14, width - scaled(200));
    // A choice that was not taken says why in place of the set's check.
    if (!refused_set_message.empty())
        message = refused_set_message;
    else if (!have_set)
        message.clear();
    Card card = begin_card(profile->rom_set_heading.c_str(), width);
    const float row_top = ImGui::GetCursorScreenPos().y;
    bool choose = false;
    card_row(card, shown.c_str(), message.c_str(), 130, 36, [&] {
        choose = button("Choose…", ButtonKind::secondary, true, scaled(130), scaled(36));
    });
    if (choose) {
        // Gamepad navigation opens the in-window chooser; otherwise choose_rom_set is used.
        if (gamepad_navigation())
            open_file_chooser();
        else
            choose_rom_set();
    }
    // Called on each pass, so the popup opens on request and stays drawn while open.
    draw_file_chooser();
    if (have_set) {
        // In the page margin beside the row.
        const ImVec2 centre(card.start.x - scaled(14), row_top + scaled(24));
        // Any code other than kSetUsable shows a cross.
        if (code == kSetUsable)
            check_mark(palette().success, centre, scaled(12));
        else
            cross_mark(palette().danger, centre, scaled(12));
    }
    card.end();
}

void App::draw_switch_cards(float width) {
    if (!profile->switches.empty()) {
        gap(24);
        Card card = begin_card("DISPLAY", width);
        for (size_t i = 0; i < profile->switches.size(); ++i) {
            const GameSwitch& entry = profile->switches[i];
            if (i > 0) row_divider(width);
            card_row(card, entry.title.c_str(), entry.help.c_str(), 42, 24, [&] {
                // The stored state is read fresh inside the row; a press writes its opposite.
                const bool on = switch_on(entry);
                if (toggle(entry.key.c_str(), on)) set_switch(entry, !on);
            });
        }
        card.end();
    }
    if (profile->mute_option) {
        gap(24);
        Card card = begin_card("SOUND", width);
        card_row(card, "Muted", "Start the game with no sound. The game's menu switches it back on.",
                 42, 24, [&] {
                     // Only the text "1" counts as muted; a missing or other value shows unmuted.
                     const bool muted = launcher_ini.get("audio", "muted") == "1";
                     if (toggle("muted", muted)) {
                         // Prepared, set and saved in that order, the same three steps as a
                         // settings change on the features page.
                         prepare_launcher_change();
                         launcher_ini.set("audio", "muted", muted ? "0" : "1");
                         save_launcher_ini();
                     }
                 });
        card.end();
    }
}

void App::draw_play(float width, bool& play_enabled) {
    const bool found = game_program_found();
    const bool running = game.running();
    int code;
    {
        std::lock_guard<std::mutex> lock(mutex);
        code = check_code;
    }
    // Among the check codes, only kSetNotUsable blocks Play; the program must also exist and the
    // game must not be running.
    play_enabled = found && code != kSetNotUsable && !running;
    if (button({running ? "Playing…" : "Play", "play"}, ButtonKind::primary, play_enabled,
               scaled(200), scaled(48)))
        play();

    // The first gamepad's focus moves to Play once Play can be pressed, unless it moved on.
    if (first_focus_id != 0) {
        // Moving the focus away ends the hand-over, so Play never takes the focus back later.
        if (ImGui::GetCurrentContext()->NavId != first_focus_id) {
            first_focus_id = 0;
        } else if (play_enabled) {
            focus_last_item();
            first_focus_id = 0;
        }
    }

    // Only the first message that applies shows: missing program, then status, then a failed
    // launcher settings save, then a nonzero exit code.
    std::string message;
    if (!found)
        message = "The game program wasn't found next to the launcher.";
    else if (!status_message.empty())
        message = status_message;
    else if (!launcher_ini_saves.failure().empty())
        message = launcher_ini_saves.notice();
    else if (!running && game.exit_code() != 0)
        message = "The game stopped with code " + std::to_string(game.exit_code()) + ".";
    if (!message.empty()) {
        gap(10);
        draw_text(message.c_str(), false, palette().danger, 12.5f, width);
    }
}

void App::draw_steam_card(float width, bool play_enabled) {
    // Filled only while still empty, so the PATH search runs once, not on every pass.
    if (!steam_present) steam_present = steam_tools_present();
    if (!*steam_present) return;
    gap(28);
    Card card = begin_card("STEAM", width);
    const std::string subtitle =
        !steam_message.empty()
            ? steam_message
            : "Adds \"" + std::string(kLauncherTitle) + "\" (straight into the game) and \"" +
                  kLauncherTitle + " Launcher\" to your Steam library, to play from Game Mode.";
    bool add = false;
    card_row(card, "Play from Steam", subtitle.c_str(), 150, 36, [&] {
        add = button("Add to Steam", ButtonKind::secondary, play_enabled, scaled(150), scaled(36));
    });
    // add_to_steam blocks until Steam's tools end, and its message replaces the subtitle from then
    // on.
    if (add) add_to_steam(steam_message);
    card.end();
}
