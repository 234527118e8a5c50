/*
 * Builds the rows of the page being shown from the current definition. Rebuild clears rows and
 * main_items, and falls back to the first page when a group page has no entries left. It then
 * fills the rows either from the first page's item blocks or from the group's commands and
 * features. On the first page, main_items grows in step with the rows, so each row's value is its
 * item's index there. On a group page, the value is the registry index. Rebuild runs at every page
 * change and every opening, and it clamps the cursor into the new rows.
 */
#include <algorithm>

#include "menu/menu.h"

namespace port {

bool Menu::PageHasRows(const std::string& name) const {
    // The first page always counts as having rows to show.
    if (name.empty()) return true;
    auto in_group = [&](const auto& entry) { return entry.group == name; };
    return std::any_of(definition.feature_entries.begin(), definition.feature_entries.end(), in_group) ||
           std::any_of(definition.command_entries.begin(), definition.command_entries.end(), in_group);
}

void Menu::Rebuild() {
    rows.clear();
    // Both lists are rebuilt together, since first-page rows index into main_items.
    main_items.clear();
    if (!page_name.empty() && !PageHasRows(page_name)) {
        // A page that lost its rows: back to the first page, at the row it was entered from.
        page_name.clear();
        // Uses the first pushed cursor, which is the first-page row the page was entered from.
        cursor = cursor_stack.empty() ? 0 : cursor_stack.front();
        cursor_stack.clear();
    }
    if (page_name.empty()) AddFirstPageRows();
    else AddGroupPageRows();
    // An empty page leaves the cursor at 0.
    cursor = rows.empty() ? 0 : std::clamp(cursor, 0, int32_t(rows.size()) - 1);
}

// A group's page: its commands, its features, then Back.
void Menu::AddGroupPageRows() {
    for (size_t i = 0; i < definition.command_entries.size(); ++i)
        if (definition.command_entries[i].group == page_name) rows.push_back({MenuRowKind::Command, i, "", false});
    for (size_t i = 0; i < definition.feature_entries.size(); ++i)
        if (definition.feature_entries[i].group == page_name) rows.push_back({MenuRowKind::Feature, i, "", false});
    // Back is always added, so a group page is never empty.
    rows.push_back({MenuRowKind::Back, 0, "", false});
}

// The first page: the items block by block; the first row of a block after others opens
// it with a gap.
void Menu::AddFirstPageRows() {
    for (const std::vector<MenuItem>& block : definition.item_blocks) {
        const size_t start = rows.size();
        for (const MenuItem& item : block) {
            // Every item is kept in main_items even when it adds no rows, such as Speed without
            // choices, so the indices follow the blocks.
            main_items.push_back(item);
            AddItemRows(item, main_items.size() - 1);
        }
        // Marks a gap only when earlier rows exist and this block added some, so an empty block
        // adds no separator.
        if (start > 0 && rows.size() > start) rows[start].gap_before = true;
    }
}

void Menu::AddItemRows(const MenuItem& item, uint64_t index) {
    static constexpr struct {
        MenuItemKind item;
        MenuRowKind row;
    } kSameName[] = {
        {MenuItemKind::SaveState, MenuRowKind::SaveState}, {MenuItemKind::LoadState, MenuRowKind::LoadState},
        {MenuItemKind::Slot, MenuRowKind::Slot},           {MenuItemKind::Action, MenuRowKind::Action},
        {MenuItemKind::Quit, MenuRowKind::Quit},           {MenuItemKind::Resume, MenuRowKind::Resume},
    };
    // Each kind that has a row of the same name adds exactly one row; the switch below handles the
    // other kinds.
    for (const auto& pair : kSameName)
        if (pair.item == item.kind) rows.push_back({pair.row, index, "", false});
    switch (item.kind) {
    case MenuItemKind::Speed:
        // Speed and Sound rows appear only when the definition can both show and change them.
        if (!definition.speed_choices.empty()) rows.push_back({MenuRowKind::Speed, index, "", false});
        break;
    case MenuItemKind::Sound:
        if (definition.get_muted && definition.set_muted) rows.push_back({MenuRowKind::Sound, index, "", false});
        break;
    case MenuItemKind::GroupPages: {
        for (size_t i = 0; i < definition.command_entries.size(); ++i)
            if (definition.command_entries[i].group.empty()) rows.push_back({MenuRowKind::Command, i, "", false});
        std::vector<std::string> groups;
        auto note = [&](const std::string& group) {
            // Keeps each named group once, in first-seen order, with features looked at before
            // commands. Empty group names get no link.
            if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
        };
        for (const MenuFeature& f : definition.feature_entries) note(f.group);
        for (const MenuCommand& c : definition.command_entries) note(c.group);
        // Links carry the group name in text and 0 as their value.
        for (const std::string& group : groups) rows.push_back({MenuRowKind::PageLink, 0, group, false});
        break;
    }
    default:
        break;
    }
}

}  // namespace port
