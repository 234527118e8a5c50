// Drawing the in-game menu: the layout numbers, scrolling, values that do not fit, and
// the pixels of the darkened backdrop, the panel, the lit row and the help or message.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu/feature_listing.h"
#include "menu/feature_values.h"
#include "menu/menu.h"

namespace {

// Expected canvas colours, each opaque with 0xFF in the top byte: the message text, the grey used
// for help and for values such as "Off", and the panel fill.
constexpr uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFFB0A4A0, kPanel = 0xFF1E1614;

class MenuDraw : public testing::Test {
protected:
    // Features are registered once for the suite; each test then reloads them with no settings
    // file and no overrides, so every row starts from its default, and opens the menu on its first
    // page.
    static void SetUpTestSuite() { port::register_features(); }
    void SetUp() override {
        port::load_features("", "");
        menu_.Open(true);
    }

    port::Menu menu_;
};

TEST_F(MenuDraw, LayoutOfTheBackdrop) {
    // At 896 x 672 the unit is 2, so the layout works in 336 units of height. The panel is 90% of
    // the width, 806.4, centred at 44.8, and the text sits one 16-pixel margin inside it, 774.4
    // wide, which holds 64 characters at 12 pixels a character.
    const port::MenuLayout l = menu_.Layout(896, 672);
    EXPECT_EQ(l.unit, 2);
    EXPECT_FLOAT_EQ(l.panel_width, 806.4f);
    EXPECT_NEAR(l.panel_left, 44.8, 1e-4);
    EXPECT_EQ(l.margin, 16);
    EXPECT_NEAR(l.text_left, 60.8, 1e-4);
    EXPECT_FLOAT_EQ(l.text_width, 774.4f);
    EXPECT_EQ(l.line_chars, 64);
    EXPECT_EQ(menu_.HintText().size(), 63u);
    EXPECT_EQ(l.hint_lines, 1);
    EXPECT_EQ(l.help_lines, 4);  // the Speed row's help
    EXPECT_EQ(l.gaps, 2);
    // The 218 units of room give 14 rows at the least row height of 15 units, 218 / 15 rounded
    // down, so the 15 rows of the first page do not all show.
    EXPECT_FLOAT_EQ(l.room, 336 - (40 + 10 + 50) - 18);
    EXPECT_EQ(l.visible_rows, 14);  // of 15: the first page scrolls
    EXPECT_FLOAT_EQ(l.row_height, 218.0f / 14 * 2);
    EXPECT_GE(l.row_height, 30);
    EXPECT_LE(l.row_height, 44);
    EXPECT_NEAR(l.panel_top, 0, 1e-3);  // the panel takes the whole height

    const struct {
        int width, height;
        float unit, panel_width;
    } sizes[] = {
        {2000, 299, 1, 450}, {2000, 300, 1, 450}, {2000, 599, 1, 450},
        {2000, 600, 2, 900}, {2000, 899, 2, 900}, {400, 900, 3, 360},
    };
    // The unit rises by one for each 300 lines of height and is never below 1. The panel is 450
    // pixels per unit unless 90% of the width is less, as at 400 wide, where it is 360.
    for (const auto& s : sizes) {
        const port::MenuLayout sized = menu_.Layout(s.width, s.height);
        EXPECT_EQ(sized.unit, s.unit) << s.height;
        EXPECT_FLOAT_EQ(sized.panel_width, s.panel_width) << s.width << "x" << s.height;
    }

    const port::MenuLayout tiny = menu_.Layout(896, 120);  // room below 15 units: one row, 15 high
    EXPECT_EQ(tiny.visible_rows, 1);
    EXPECT_EQ(tiny.row_height, 15);
}

TEST_F(MenuDraw, ScrollingKeepsTheCursorInTheMiddle) {
    const struct {
        int cursor, first;
    } cases[] = {{0, 0}, {3, 0}, {7, 0}, {8, 1}, {14, 1}};
    // With 14 of 15 rows shown, the first row is the cursor less 7, held between 0 and 1: cursor 8
    // gives 1, and cursor 14 also gives 1.
    for (const auto& c : cases) {
        menu_.cursor = c.cursor;
        EXPECT_EQ(menu_.Layout(896, 672).first_row, c.first) << c.cursor;
    }
    menu_.cursor = 8;  // 260 lines: 8 of the 15 rows
    // At 384 x 260 the unit is 1 and 8 rows show: cursor 8 gives 8 - 4 = 4, while cursor 13 would
    // give 9 but stops at 15 - 8 = 7.
    const port::MenuLayout small = menu_.Layout(384, 260);
    EXPECT_EQ(small.visible_rows, 8);
    EXPECT_EQ(small.first_row, 4);
    menu_.cursor = 13;
    EXPECT_EQ(menu_.Layout(384, 260).first_row, 7);
}

TEST_F(MenuDraw, ValuesThatDoNotFitShrinkThenShorten) {
    // Beside a 13-character label the value fits at the large size, and beside a 25-character
    // label it drops to the normal size. An 18-character value there is cut to 11 characters plus
    // "..", the 13 that the whole 13-character value takes. At 40 there is no room, yet the first
    // character is kept before the "..".
    const port::MenuLayout l = menu_.Layout(896, 672);
    const struct {
        size_t label;
        std::string value, shown;
        bool large;
    } cases[] = {
        {13, "Square pixels", "Square pixels", true},
        {25, "Square pixels", "Square pixels", false},
        {25, "Square pixels wide", "Square pixe..", false},
        {40, "Square pixels", "S..", false},  // the first character stays
    };
    for (const auto& c : cases) {
        const port::MenuValueFit fit = port::FitMenuValue(l, c.label, c.value);
        EXPECT_EQ(fit.text, c.shown) << c.label << " " << c.value;
        EXPECT_EQ(fit.large, c.large) << c.label << " " << c.value;
    }
}

// The colours of the pixels in a rectangle of a canvas.
std::set<uint32_t> Colours(const std::vector<uint32_t>& canvas, int width, int left, int top, int right, int bottom) {
    // Reads the half-open rectangle [left, right) x [top, bottom) of a row-major canvas with width
    // pixels per row.
    std::set<uint32_t> colours;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) colours.insert(canvas[size_t(y) * size_t(width) + size_t(x)]);
    return colours;
}

TEST_F(MenuDraw, PixelsOfTheMenu) {
    const int width = 896, height = 672;
    const uint32_t backdrop = 0x00C86432;  // red 50, green 100, blue 200
    std::vector<uint32_t> canvas(size_t(width) * height, backdrop);

    port::Menu never_opened;  // no rows: not even darkened
    never_opened.Draw(canvas.data(), width, height);
    EXPECT_EQ(Colours(canvas, width, 0, 0, width, height), std::set<uint32_t>{backdrop});

    menu_.page_name = "Game";
    menu_.Rebuild();
    menu_.cursor = 1;
    menu_.Draw(canvas.data(), width, height);
    const port::MenuLayout l = menu_.Layout(width, height);
    const int left = int(l.panel_left), top = int(l.panel_top);
    // Outside the panel the backdrop is darkened by scaling each channel by 105/255 and made
    // opaque: 200, 100 and 50 become 82, 41 and 20.
    EXPECT_EQ(canvas[0], 0xFF000000u | (200 * 105 / 255) << 16 | (100 * 105 / 255) << 8 | 50 * 105 / 255);
    EXPECT_EQ(canvas[size_t(top + 1) * width + size_t(left + 1)], kPanel);

    // The selected row, Run-ahead: lit from m/2 inside the panel, its value "Off" grey.
    const float row_top = l.text_top + 22 * l.unit + l.row_height;
    // The lit row blends each panel channel toward 255 with weights 215 and 40 out of 255.
    const uint32_t lit = 0xFF000000u | ((30 * 215 + 255 * 40) / 255) << 16 | ((22 * 215 + 255 * 40) / 255) << 8 |
                         (20 * 215 + 255 * 40) / 255;
    // With a 16-pixel margin at unit 2, the light starts 8 pixels inside the panel edge at 44.8,
    // so at 52.8. Pixels left+9 and left+7 fall on either side of it, avoiding the partly covered
    // pixel 52.
    EXPECT_EQ(canvas[size_t(row_top + 1) * width + size_t(left + 9)], lit);
    EXPECT_EQ(canvas[size_t(row_top + 1) * width + size_t(left + 7)], kPanel);
    const int right = int(l.text_left + l.text_width);
    // "Off" is drawn right-aligned at 12 pixels a character, so the last 36 pixels of the text
    // width hold only its grey and the lit background.
    EXPECT_EQ(Colours(canvas, width, right - 36, int(row_top), right, int(row_top + l.row_height)),
              (std::set<uint32_t>{lit, kGrey}));

    // The help text, grey; a message takes its place in white.
    const int help_top = int(l.text_top + 22 * l.unit + 3 * l.row_height + l.margin);
    const int help_bottom = help_top + 10 * l.help_lines * int(l.unit);
    EXPECT_EQ(Colours(canvas, width, int(l.text_left), help_top, right, help_bottom), (std::set<uint32_t>{kPanel, kGrey}));
    // Draw is called again without a Rebuild, so the layout l still matches the rows that are
    // drawn.
    menu_.message = "Nothing is kept in slot 1.";
    menu_.Draw(canvas.data(), width, height);
    EXPECT_EQ(Colours(canvas, width, int(l.text_left), help_top, right, help_bottom), (std::set<uint32_t>{kPanel, kWhite}));
}

}  // namespace
