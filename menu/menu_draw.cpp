/*
 * Lays out and paints the in-game menu over a finished frame. Layout turns the screen size, the
 * row count and the wrapped line counts of the help and hint texts into a MenuLayout measured in
 * units of u pixels. Draw reads that layout to dim the screen, fill the panel and write the title,
 * the position count, the rows, the help and the hint from top to bottom. DrawRows advances a
 * shared y through the visible rows and hands back the selected row's help, which Draw then places
 * below them. FitMenuValue decides, row by row, whether a value fits at double scale, fits at
 * single scale, or must be trimmed and end in "..".
 */
#include <algorithm>
#include <string>

#include "menu/canvas_paint.h"
#include "menu/menu.h"
#include "menu/pixel_text.h"

namespace port {

namespace {

constexpr uint32_t kPanel = Opaque(20, 22, 30);
constexpr uint32_t kWhite = Opaque(255, 255, 255);
constexpr uint32_t kGrey = Opaque(160, 164, 176);
constexpr uint32_t kGreen = Opaque(110, 220, 120);

// Row height in units: Layout fits as many rows as 15 units each allow, then spreads the leftover
// room, up to 22 units a row.
constexpr float kMinRowUnits = 15, kMaxRowUnits = 22;

int LineCount(const std::string& text, int limit) { return int(BreakPixelLines(text, limit).size()); }

// Changed values are green and Unchanged ones grey; Plain ones, and any other state, are white.
uint32_t ValueColour(MenuValueState state) {
    switch (state) {
    case MenuValueState::Changed:
        return kGreen;
    case MenuValueState::Unchanged:
        return kGrey;
    case MenuValueState::Plain:
        break;
    }
    return kWhite;
}

// Text on the canvas at a scale, on one line or wrapped to `limit` characters.
struct Pen {
    uint32_t* pixels;
    int width, height;

    void Write(const std::string& text, float x, float y, float scale, int limit, uint32_t colour) const {
        DrawPixelText(pixels, width, height, text, x, y, scale, limit, colour);
    }
    // Passes the text's own length as the limit, so the text is never wrapped.
    void Line(const std::string& text, float x, float y, float scale, uint32_t colour) const {
        Write(text, x, y, scale, int(text.size()), colour);
    }
};

// A row's value, ending at the text's right edge.
void DrawValue(const Pen& pen, const MenuLayout& l, const MenuRowTexts& texts, float label_y) {
    // A large value sits on the label's line, while a single-scale value is lowered by 4 units;
    // both are right-aligned at 6 x scale pixels per character.
    const MenuValueFit fit = FitMenuValue(l, texts.label.size(), texts.value);
    const float scale = fit.large ? 2 * l.unit : l.unit;
    pen.Line(fit.text, l.text_left + l.text_width - 6 * scale * float(fit.text.size()),
             fit.large ? label_y : label_y + 4 * l.unit, scale, ValueColour(texts.state));
}

}  // namespace

// The room for a value is the text width, minus the label at double scale (12u per character),
// minus one 6u cell as a gap. With u = 1, a text width of 434 and a 30-character label, 68 pixels
// are left. A 10-character value needs 120 large but 60 small, so it is drawn small. A
// 15-character value is cut to 9 characters plus "..", which takes 66 pixels. At least one
// character always stays before the dots.
MenuValueFit FitMenuValue(const MenuLayout& layout, size_t label_length, std::string value) {
    const float u = layout.unit;
    const float space = layout.text_width - 12 * u * float(label_length) - 6 * u;
    if (12 * u * float(value.size()) <= space) return {std::move(value), true};
    if (6 * u * float(value.size()) > space) {
        while (value.size() > 1 && 6 * u * float(value.size() + 2) > space) value.pop_back();
        value += "..";
    }
    return {std::move(value), false};
}

std::string Menu::HintText() const {
    return "Up/Down: choose   Left/Right or " + definition.confirm_key + ": change   " + definition.close_key +
           ": close";
}

// The unit is 1 below 300 lines; otherwise it is height / 300 in integer division, so 600 and 899
// both give 2. Room is kept in units, and the other sizes are units times u.
MenuLayout Menu::Layout(int width, int height) const {
    MenuLayout l;
    const float u = height < 300 ? 1.0f : float(height / 300);
    l.unit = u;
    l.panel_width = std::min(0.9f * float(width), 450 * u);
    l.margin = 8 * u;
    l.text_width = l.panel_width - 2 * l.margin;
    // One character per 6-unit cell. For example, 640 x 480 gives a 450-pixel panel, 434 text
    // pixels and 72 characters.
    l.line_chars = l.text_width > 0 ? std::max(1, int(l.text_width / (6 * u))) : 0;

    l.hint_lines = LineCount(HintText(), l.line_chars);
    // The help area holds at least 3 lines, and as many as the longest help of any row or the
    // message, so the panel keeps one height as the cursor moves.
    l.help_lines = std::max(3, LineCount(message, l.line_chars));
    for (const MenuRow& row : rows) {
        l.help_lines = std::max(l.help_lines, LineCount(RowTexts(row).help, l.line_chars));
        if (row.gap_before) ++l.gaps;
    }

    const int row_count = int(rows.size());
    // The fixed 50 units are the 16-unit title, 6 units under it, 4 between help and hint, and
    // three 8-unit margins. Gaps are counted for all rows, whether drawn or not.
    l.room = float(height) / u - float(10 * l.help_lines + 10 * l.hint_lines + 50) - float(9 * l.gaps);
    // At least one row is shown, even when the room is too small.
    const int fit = l.room / kMinRowUnits < 1 ? 1 : int(l.room / kMinRowUnits);
    l.visible_rows = std::min(fit, row_count);
    l.row_height = std::clamp(l.room / float(std::max(1, l.visible_rows)), kMinRowUnits, kMaxRowUnits) * u;
    // Centres the cursor in the window, then pulls the window back inside the rows. For example,
    // 20 rows, 10 visible and a cursor of 17 give 12, which is limited to 10.
    const int first = cursor - l.visible_rows / 2;
    l.first_row = first < 0 ? 0 : std::min(first, row_count - l.visible_rows);

    const float m = l.margin;
    // The same pieces as room, in pixels, in the order Draw lays them out.
    l.panel_height = 16 * u + m + 6 * u + float(l.visible_rows) * l.row_height + float(9 * l.gaps) * u + m +
                     float(10 * l.help_lines) * u + 4 * u + float(10 * l.hint_lines) * u + m;
    l.panel_left = (float(width) - l.panel_width) / 2;
    l.panel_top = (float(height) - l.panel_height) / 2;
    l.text_left = l.panel_left + m;
    l.text_top = l.panel_top + m;
    return l;
}

void Menu::Draw(uint32_t* pixels, int width, int height) const {
    // With no rows nothing is drawn, not even the dimming.
    if (rows.empty()) return;
    const MenuLayout l = Layout(width, height);
    const float u = l.unit;
    const Pen pen{pixels, width, height};

    TintRect(pixels, width, height, 0, 0, float(width), float(height), 105, 0, 0);
    FillRect(pixels, width, height, l.panel_left, l.panel_top, l.panel_left + l.panel_width,
             l.panel_top + l.panel_height, kPanel);
    pen.Line(page_name.empty() ? "Menu" : page_name, l.text_left, l.text_top, 2 * u, kWhite);
    // The "3 of 20" count appears only when some rows are out of view.
    if (l.visible_rows < int(rows.size())) {
        const std::string count = std::to_string(cursor + 1) + " of " + std::to_string(rows.size());
        pen.Line(count, l.text_left + l.text_width - 6 * u * float(count.size()), l.text_top + 4 * u, u, kGrey);
    }

    float y = l.text_top + 16 * u + 6 * u;
    std::string help;
    DrawRows(pixels, width, height, l, y, help);

    const float help_top = y + l.margin;
    // A message takes the help area in white, in place of the selected row's grey help.
    if (!message.empty()) pen.Write(message, l.text_left, help_top, u, l.line_chars, kWhite);
    else pen.Write(help, l.text_left, help_top, u, l.line_chars, kGrey);
    // The hint starts below the full help_lines area, matching the height Layout gave the panel.
    pen.Write(HintText(), l.text_left, help_top + float(10 * l.help_lines) * u + 4 * u, u, l.line_chars, kGrey);
}

// The visible rows from y on: separators before new blocks, the selected row lit, labels
// and values; `help` gets the selected row's help text.
void Menu::DrawRows(uint32_t* pixels, int width, int height, const MenuLayout& l, float& y, std::string& help) const {
    const float u = l.unit, h = l.row_height;
    const Pen pen{pixels, width, height};
    for (int i = l.first_row; i < l.first_row + l.visible_rows; ++i) {
        const MenuRow& row = rows[size_t(i)];
        // No separator is drawn above the top visible row, so a scrolled window never opens with a
        // line.
        if (i > l.first_row && row.gap_before) {
            TintRect(pixels, width, height, l.text_left, y + 4 * u, l.text_left + l.text_width, y + 5 * u, 185,
                     kWhite, 70);
            y += 9 * u;
        }
        const MenuRowTexts texts = RowTexts(row);
        // Layout keeps the cursor inside the drawn window, so help is filled here.
        if (i == cursor) {
            const float left = l.panel_left + l.margin / 2;
            TintRect(pixels, width, height, left, y, left + l.panel_width - l.margin, y + h, 215, kWhite, 40);
            help = texts.help;
        }
        // Centres a 14-unit band in the row, and the double-scale label is drawn in it.
        const float label_y = y + (h - 14 * u) / 2;
        pen.Line(texts.label, l.text_left, label_y, 2 * u, kWhite);
        if (!texts.value.empty()) DrawValue(pen, l, texts, label_y);
        y += h;
    }
}

}  // namespace port
