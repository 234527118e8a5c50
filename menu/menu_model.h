#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace port {

// What an item of the menu's first page is; only Action items carry a value and texts.
enum class MenuItemKind : int32_t {
    SaveState,
    LoadState,
    Slot,
    Speed,
    GroupPages,  // the commands without a group, then a link to every group's page
    Action,
    Quit,
    Resume,
    Sound,
};

struct MenuItem {
    MenuItemKind kind = MenuItemKind::Action;
    int32_t value = 0;
    std::string text;
    std::string help;
};

// A registered feature or command as the menu shows it: copies of its texts.
struct MenuFeature {
    std::string group, title, help;
    std::vector<std::string> choices;  // empty for an on/off switch
};

struct MenuCommand {
    std::string group, title, help;
};

// Everything the menu shows, built at every opening: the first page's items in blocks,
// the registered features and commands (indices as in the registry), and the callables
// through which rows read and change what they show.
struct MenuDefinition {
    std::vector<std::vector<MenuItem>> item_blocks;
    std::vector<MenuFeature> feature_entries;
    std::vector<MenuCommand> command_entries;
    std::function<int32_t(size_t)> get_value;
    std::function<void(size_t, int32_t)> set_value;
    std::vector<std::string> speed_choices;
    std::string speed_help;
    std::function<bool()> get_muted;
    std::function<void(bool)> set_muted;
    std::string confirm_key;
    std::string close_key;
};

enum class MenuRowKind : int32_t {
    SaveState = 0,
    LoadState = 1,
    Slot = 2,
    Speed = 3,
    Action = 4,
    Quit = 5,
    Resume = 6,
    Command = 7,
    PageLink = 8,
    Feature = 9,
    Back = 10,
    Sound = 11,
};

// A row of the page shown. The value is the index of its item in main_items, of its
// feature or command in the registry, or 0; only a page link has a text (its group).
struct MenuRow {
    MenuRowKind kind = MenuRowKind::Back;
    uint64_t value = 0;
    std::string text;
    bool gap_before = false;  // opens a new block of the first page
};

// Whether a row's value shows as changed from its default (and so how it is coloured).
enum class MenuValueState { Plain, Unchanged, Changed };

struct MenuRowTexts {
    std::string label;
    std::string value;  // empty: the row shows no value
    MenuValueState state = MenuValueState::Plain;
    std::string help;
};

// Navigation flags, any combination in one int.
struct MenuNav {
    enum : int { Up = 0x01, Down = 0x02, Left = 0x04, Right = 0x08, Confirm = 0x10, Back = 0x20 };
};

// What the menu hands the runner for what it cannot do itself.
struct MenuActionCode {
    enum : int {
        None = 0,
        SaveState = 1,
        LoadState = 2,
        InsertCoin = 3,
        Player2Start = 4,
        TestMenu = 5,
        Reset = 6,
        RunCommand = 7,
        Quit = 8,
    };
};

// The result of one navigation step before it becomes an action code.
struct MenuOutcome {
    enum Kind : int32_t { None = 0, Save = 1, Load = 2, Quit = 3, Action = 4, Command = 5 };
    Kind kind = None;
    int32_t value = 0;  // the action item's value, or the command's index

    bool operator==(const MenuOutcome&) const = default;
};

}  // namespace port
