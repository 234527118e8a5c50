/*
 * Builds the menu's definition at every opening, then opens the menu. Open assembles the first
 * page's item blocks and copies each registered feature and command. It binds feature values to
 * the registry by index and binds sound to the menu's own sound_muted. It then hands the result to
 * SetDefinition, after which Reopen rebuilds the rows and sets the menu open.
 */
#include <algorithm>

#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/menu.h"

namespace port {

namespace {

MenuItem Plain(MenuItemKind kind) { return MenuItem{kind, 0, "", ""}; }

MenuItem Action(int32_t value, const char* text, const char* help) {
    return MenuItem{MenuItemKind::Action, value, text, help};
}

// HandleInput maps the Action values 1, 2, 4 and 3 to insert coin, player 2 start, test menu and
// Reset.
std::vector<std::vector<MenuItem>> FirstPageBlocks(bool with_states) {
    std::vector<std::vector<MenuItem>> blocks;
    // The save, load and slot block exists only when with_states is set; without it, the next
    // block opens the page with no gap.
    if (with_states)
        blocks.push_back({Plain(MenuItemKind::SaveState), Plain(MenuItemKind::LoadState), Plain(MenuItemKind::Slot)});
    blocks.push_back({
        Plain(MenuItemKind::GroupPages),
        Plain(MenuItemKind::Speed),
        Plain(MenuItemKind::Sound),
        Action(1, "Insert coin", "Puts a coin in the first slot."),
        Action(2, "Player 2 joins",
               "Presses player 2's Start: with a coin in (or free play), a second player to practise against."),
        Action(4, "Test menu",
               "The game's own operator menu (the board's test switch, F2): its settings, such as difficulty and "
               "rounds. Its Exit row goes back."),
    });
    blocks.push_back({
        Action(3, "Reset", "Starts the board again, as if switched off and on."),
        Plain(MenuItemKind::Quit),
        Plain(MenuItemKind::Resume),
    });
    return blocks;
}

}  // namespace

void Menu::Open(bool with_states) {
    MenuDefinition made;
    made.item_blocks = FirstPageBlocks(with_states);
    const FeatureRegistry& registry = feature_registry();
    for (const FeatureDecl& f : registry.features)
        made.feature_entries.push_back({f.group, f.title, f.help, {f.choices.begin(), f.choices.end()}});
    for (const CommandDecl& c : registry.commands) made.command_entries.push_back({c.group, c.title, c.help});
    // The getter and setter look up the registry at call time and ignore indices past its end.
    made.get_value = [](size_t i) {
        const auto& features = feature_registry().features;
        return i < features.size() ? int32_t(feature_value(features[i].key)) : 0;
    };
    made.set_value = [](size_t i, int32_t v) {
        const auto& features = feature_registry().features;
        if (i < features.size()) set_feature(features[i].key, v);
    };
    // Both lambdas capture this, and they read or write the menu's own sound_muted.
    made.get_muted = [this] { return sound_muted; };
    made.set_muted = [this](bool muted) { sound_muted = muted; };
    // By index, these choices match SpeedDivisor's divisors of 1, 2, 4 and 8.
    made.speed_choices = {"Full", "1/2", "1/4", "1/8"};
    made.speed_help =
        "Left/Right: slow motion. While playing, P (or a click of the right stick) stops the game and starts it "
        "again; O (or, once stopped, the left trigger) goes on by one frame; - and = change the speed.";
    made.confirm_key = "Enter or A";
    made.close_key = "Esc";
    SetDefinition(std::move(made));
    Reopen();
}

void Menu::SetDefinition(MenuDefinition new_definition) {
    definition = std::move(new_definition);
    const int count = int(definition.speed_choices.size());
    // Keeps the previous speed choice where the new list allows it, and uses 0 for an empty list.
    speed_choice = count == 0 ? 0 : std::clamp(speed_choice, 0, count - 1);
    // A closed menu is rebuilt by Reopen instead.
    if (open) Rebuild();
}

}  // namespace port
