/*
 * Produces what each row shows: its label, its value text, whether that value differs from its
 * default, and its help. RowTexts looks up the item, the feature and the command at row.value all
 * at once, with empty fallbacks for an out-of-range index. It then uses whichever of the three the
 * row's kind calls for. Values are read live through the definition's callables, so the texts
 * follow any changes made since the rows were built.
 */
#include <algorithm>

#include "menu/menu.h"

namespace port {

namespace {

// Unchanged values draw grey, and Changed ones green.
MenuValueState ChangedWhen(bool changed) { return changed ? MenuValueState::Changed : MenuValueState::Unchanged; }

}  // namespace

MenuRowTexts Menu::RowTexts(const MenuRow& row) const {
    // Static empty entries let the three lookups below always bind a reference, whatever kind the
    // row has.
    static const MenuItem kNoItem;
    static const MenuFeature kNoFeature;
    static const MenuCommand kNoCommand;
    const MenuItem& item = row.value < main_items.size() ? main_items[row.value] : kNoItem;
    const MenuFeature& feature =
        row.value < definition.feature_entries.size() ? definition.feature_entries[row.value] : kNoFeature;
    const MenuCommand& command =
        row.value < definition.command_entries.size() ? definition.command_entries[row.value] : kNoCommand;

    MenuRowTexts t;
    switch (row.kind) {
    case MenuRowKind::SaveState:
        t = {"Save state", "", MenuValueState::Plain, "Keeps the game as it is now in the slot."};
        break;
    case MenuRowKind::LoadState:
        t = {"Load state", "", MenuValueState::Plain, "Goes back to the game kept in the slot."};
        break;
    case MenuRowKind::Slot:
        t = {"Slot", std::to_string(slot), MenuValueState::Plain,
             "Left/Right: the slot (1-9) that Save state and Load state use."};
        break;
    case MenuRowKind::Speed: {
        const int last = int(definition.speed_choices.size()) - 1;
        // An empty list shows no value; otherwise the choice is clamped into the list.
        const std::string name = last < 0 ? "" : definition.speed_choices[size_t(std::clamp(speed_choice, 0, last))];
        // Any choice other than choice 0 counts as changed.
        t = {"Speed", name, ChangedWhen(speed_choice != 0), definition.speed_help};
        break;
    }
    case MenuRowKind::Action:
        t = {item.text, "", MenuValueState::Plain, item.help};
        break;
    case MenuRowKind::Quit:
        t = {"Quit game", "", MenuValueState::Plain, "Closes the game."};
        break;
    case MenuRowKind::Resume:
        t = {"Resume", "", MenuValueState::Plain, "Back to the game."};
        break;
    case MenuRowKind::Command:
        t = {command.title, "", MenuValueState::Plain, command.help};
        break;
    case MenuRowKind::PageLink: {
        // Counts the group's features whose value is not 0. Two switched on show "2 on  >", and
        // none shows just ">".
        int on = 0;
        for (size_t i = 0; i < definition.feature_entries.size(); ++i)
            if (definition.feature_entries[i].group == row.text && FeatureValue(i) != 0) ++on;
        t = {row.text, on == 0 ? ">" : std::to_string(on) + " on  >", ChangedWhen(on > 0),
             "The page of " + row.text + " choices."};
        break;
    }
    case MenuRowKind::Feature: {
        const int32_t value = FeatureValue(row.value);
        const int count = int(feature.choices.size());
        // A stored value outside the choices shows the nearest end of the list. Switches read On
        // for any non-zero value.
        const std::string shown = count > 0 ? feature.choices[size_t(std::clamp(value, 0, count - 1))]
                                            : (value != 0 ? "On" : "Off");
        t = {feature.title, shown, ChangedWhen(value != 0), feature.help};
        break;
    }
    case MenuRowKind::Back:
        t = {"Back", "", MenuValueState::Plain, "To the first page (Left does the same)."};
        break;
    case MenuRowKind::Sound: {
        // Without a getter, the sound reads as On.
        const bool muted = definition.get_muted && definition.get_muted();
        t = {"Sound", muted ? "Muted" : "On", ChangedWhen(muted), "Switches the game's sound off and on."};
        break;
    }
    }
    return t;
}

}  // namespace port
