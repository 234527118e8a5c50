#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_model.h"

namespace port {

// Where Menu::Draw puts things on a canvas, in canvas pixels unless said.
struct MenuLayout {
    float unit = 1;           // u: small text draws font pixels u x u, large text 2u x 2u
    float panel_width = 0;    // P
    float margin = 0;         // m
    float text_width = 0;     // W
    int line_chars = 0;       // N, characters per wrapped line; 0 when nothing wraps
    int hint_lines = 0;       // H
    int help_lines = 0;       // L, at least 3
    int gaps = 0;             // G, rows of the page with a gap before them
    float room = 0;           // in units of u
    int visible_rows = 0;     // V
    float row_height = 0;     // h
    int first_row = 0;        // F, the first visible row
    float panel_height = 0;   // Q
    float panel_left = 0;
    float panel_top = 0;
    float text_left = 0;      // x0
    float text_top = 0;       // y0
};

// A row's value as it fits beside its label: large text when there is room, else small
// text, else small text shortened to end in "..".
struct MenuValueFit {
    std::string text;
    bool large = false;
};
MenuValueFit FitMenuValue(const MenuLayout& layout, size_t label_length, std::string value);

// The in-game menu: its pages of rows built from the feature registry, the cursor, the
// Speed choice (slow motion), the save slot, the sound switch and the message line. It
// changes feature values itself and hands the runner an action code for the rest.
class Menu {
public:
    // "Full", "1/2", "1/4", "1/8": frames run on every, 2nd, 4th or 8th screen tick.
    static constexpr int kSpeedChoiceCount = 4;

    Menu() = default;
    Menu(const Menu&) = delete;  // the definition's sound callables refer to this object
    Menu& operator=(const Menu&) = delete;

    // Builds the definition from the registry and opens on the page where it was left;
    // with_states puts Save state, Load state and Slot first.
    void Open(bool with_states);
    void SetDefinition(MenuDefinition new_definition);
    // Makes the rows of page_name (the first page when it is empty) and clamps the cursor.
    void Rebuild();
    bool PageHasRows(const std::string& name) const;
    MenuRowTexts RowTexts(const MenuRow& row) const;

    // One navigation step from MenuNav flags, or from the game's pressed bits; gives a
    // MenuActionCode for the runner.
    int HandleInput(int flags);
    int HandleGameInput(uint16_t bits);
    MenuOutcome Navigate(int flags);
    void EnterPage(const std::string& name);
    void Back();
    void Reopen();

    int SpeedDivisor() const;
    // The choice nearest a divisor: 1 or less Full, 2 half, 3 or 4 a quarter, more an eighth.
    void SetSpeed(int divisor);
    void SetSpeedChoice(int choice);

    // Paints the open menu over a canvas of width x height pixels (0xAABBGGRR); a page
    // without rows leaves it untouched.
    void Draw(uint32_t* pixels, int width, int height) const;
    MenuLayout Layout(int width, int height) const;
    // The line of key hints under the help text.
    std::string HintText() const;

    bool sound_muted = false;
    MenuDefinition definition;
    std::vector<MenuItem> main_items;
    bool open = false;
    std::vector<MenuRow> rows;
    std::string page_name;
    int32_t cursor = 0;
    std::vector<int32_t> cursor_stack;
    int32_t speed_choice = 0;
    int32_t slot = 1;
    std::string message;
    uint64_t command_index = 0;

private:
    void AddGroupPageRows();
    void AddFirstPageRows();
    void AddItemRows(const MenuItem& item, uint64_t index);
    MenuOutcome ActLeft(const MenuRow& row, int flags);
    MenuOutcome ActConfirm(const MenuRow& row);
    MenuOutcome ActRight(const MenuRow& row);
    int32_t FeatureValue(uint64_t index) const;
    void SetFeatureValue(uint64_t index, int32_t value);
    int FeatureChoiceCount(uint64_t index) const;
    void FlipSound();
    int SpeedChoiceCount() const;
    void DrawRows(uint32_t* pixels, int width, int height, const MenuLayout& layout, float& y,
                  std::string& help) const;
};

}  // namespace port
