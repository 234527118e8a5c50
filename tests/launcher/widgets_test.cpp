// The widget layer under a headless ImGui context: palettes, scale, style, the animation
// clock, and the sizes, colours and layout numbers the widgets draw with.
#include "launcher/widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "launcher/animation.h"
#include "launcher/card.h"
#include "launcher/focus.h"
#include "launcher/support/headless_imgui.h"
#include "launcher/text.h"
#include "launcher/theme.h"
#include "launcher/widget_layer.h"

using namespace launchertest;

namespace {

// Checks the widget layer's numbers: palette colours, colour mixing, scaling, ImGui style, the
// animation clock, and the sizes, rings and layout that widgets and cards produce. Most tests
// build a HeadlessImGui context at a chosen scale and theme. Between begin_frame and end_frame
// they measure a widget by how far the cursor moves or by which vertices and indices it adds to
// the draw list. The theme, the animation clock and the owed frames are shared state, and tests
// that change them directly call reset_widget_layer before or after. Widths passed to widgets are
// already pixels, while heights and margins come from base sizes times the scale.
TEST(Theme, PalettesPackOpacityAboveBlueGreenRed) {
    // Each case names a palette member through a pointer to member, so one loop can read any slot
    // of whichever palette set_dark_theme selected.
    struct Case {
        bool dark;
        ImU32 Palette::*slot;
        ImU32 packed;
    };
    const Case cases[] = {
        {true, &Palette::background, 0xFF141212},  {false, &Palette::background, 0xFFFFFFFF},
        {true, &Palette::accent, 0xFF9A4FFF},      {false, &Palette::accent, 0xFF7D28E0},
        {true, &Palette::accent_soft, 0x289A4FFF}, {false, &Palette::accent_soft, 0x247D28E0},
        {true, &Palette::scrim, 0x80000000},       {false, &Palette::scrim, 0x48000000},
        {true, &Palette::success, 0xFF58D130},     {false, &Palette::danger, 0xFF1500D7},
    };
    for (const Case& c : cases) {
        set_dark_theme(c.dark);
        EXPECT_EQ(palette().*c.slot, c.packed) << "dark " << c.dark;
    }
    // Puts the shared theme back, so later tests don't start in the theme the last case picked.
    reset_widget_layer();
}

TEST(Theme, MixingWorksOnEveryChannelAndOpacityScalesAlone) {
    // Halfway between 0xFF and 0x00 gives 0x80 in every byte, opacity included: 127.5 rounds up,
    // and the top byte mixes like the colour bytes.
    EXPECT_EQ(mix(0xFF000000, 0x00FFFFFF, 0.5f), 0x80808080u);
    EXPECT_EQ(mix(0x11223344, 0x55667788, 0.0f), 0x11223344u);
    EXPECT_EQ(mix(0x11223344, 0x55667788, 1.0f), 0x55667788u);
    // Only the top byte changes: 255 × 0.4 = 102, which is 0x66. The three colour bytes stay as
    // given.
    EXPECT_EQ(with_opacity(0xFF9A4FFF, 0.4f), 0x669A4FFFu);
}

TEST(Theme, ScaledRoundsHalvesAwayFromZero) {
    HeadlessImGui ui(1.5f);
    EXPECT_EQ(ui_scale(), 1.5f);
    // Traced at 1.5: 3 gives 4.5, then 5, and −3 gives −4.5, then −5, so halves go away from zero.
    // 1.8 gives 2.7, then 3. 2 gives 3 and 10 gives 15 exactly, and 0 stays 0.
    const float cases[][2] = {{3, 5}, {-3, -5}, {2, 3}, {10, 15}, {1.8f, 3}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(scaled(c[0]), c[1]) << c[0];
}

TEST(Theme, StyleAtScaleTwo) {
    HeadlessImGui ui(2.0f, true);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Window padding and vertical item spacing are zero, so a widget's own size decides how far
    // the cursor moves. The size test below relies on this.
    EXPECT_EQ(style.WindowPadding.x, 0);
    EXPECT_EQ(style.ItemSpacing.y, 0);
    // Sizes that scale are doubled: 24, 20, 20, 10 and 64 are base values of 12, 10, 10, 5 and 32.
    EXPECT_EQ(style.PopupRounding, 24);
    EXPECT_EQ(style.PopupBorderSize, 1);  // ImGui leaves borders unscaled
    EXPECT_EQ(style.FrameRounding, 20);
    EXPECT_EQ(style.ScrollbarSize, 20);
    EXPECT_EQ(style.ScrollbarRounding, 10);
    EXPECT_EQ(style.GrabMinSize, 64);
    // The font keeps its base size of 14 and takes the scale through FontScaleDpi.
    EXPECT_EQ(style.FontSizeBase, 14);
    EXPECT_EQ(style.FontScaleDpi, 2);

    const Palette& p = palette();
    auto colour = [&](ImGuiCol slot) { return ImGui::ColorConvertFloat4ToU32(style.Colors[slot]); };
    EXPECT_EQ(colour(ImGuiCol_WindowBg), p.background);
    EXPECT_EQ(colour(ImGuiCol_NavCursor), p.accent);
    EXPECT_EQ(colour(ImGuiCol_PopupBg), rgb(0x242428));
    // Only the top byte is checked: the child background is fully transparent.
    EXPECT_EQ(colour(ImGuiCol_ChildBg) >> 24, 0u);
    EXPECT_EQ(colour(ImGuiCol_ScrollbarGrab), with_opacity(p.text_faint, 0.55f));
    EXPECT_EQ(colour(ImGuiCol_ModalWindowDimBg), p.scrim);
    // A fresh style with ImGui's stock dark colours. The button slot equals its colour, which
    // shows that this slot keeps ImGui's dark default.
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    EXPECT_EQ(colour(ImGuiCol_Button),
              ImGui::ColorConvertFloat4ToU32(dark.Colors[ImGuiCol_Button]));

    // The style is rebuilt by hand after the switch, and these two colours then come from the
    // light palette.
    set_dark_theme(false);
    apply_style(ui_scale());
    EXPECT_EQ(colour(ImGuiCol_PopupBg), rgb(0xFFFFFF));
    EXPECT_EQ(colour(ImGuiCol_Text), rgb(0x1D1D1F));
}

TEST(Animation, FirstValueIsTheTargetThenItApproachesAndRests) {
    // Starts from an empty layer, so id 7 has no stored value yet.
    reset_widget_layer();
    frame_tick(0.05f);
    // The first call for an id returns the target at once and starts no motion.
    EXPECT_EQ(animate(7, 1.0f, 20), 1.0f);
    EXPECT_FALSE(is_animating());

    frame_tick(0.05f);
    // With the target now 0, after 0.05 s at rate 20 the value is e^(−1), about 0.368, and motion
    // is reported.
    const float v = animate(7, 0.0f, 20);
    EXPECT_NEAR(v, std::exp(-20 * 0.05f), 1e-6);
    EXPECT_TRUE(is_animating());

    frame_tick(5.0f);  // a long sleep moves it as far as 0.1 s would
    // The 5 s step counts as 0.1 s, so the value only falls by a further e^(−2).
    EXPECT_NEAR(animate(7, 0.0f, 20), v * std::exp(-20 * 0.1f), 1e-6);

    // Ten more 0.1 s steps shrink it by another e^(−20), which is small enough that it snaps
    // exactly to the target.
    for (int i = 0; i < 10; ++i) {
        frame_tick(0.1f);
        animate(7, 0.0f, 20);
    }
    EXPECT_EQ(animate(7, 0.0f, 20), 0.0f);
    // A frame spent at rest clears the animating flag.
    frame_tick(0.1f);
    animate(7, 0.0f, 20);
    EXPECT_FALSE(is_animating());
    reset_widget_layer();
}

TEST(Animation, OwedFramesKeepTheLoopDrawing) {
    reset_widget_layer();
    // Three frames are owed to the drawing loop, and the smaller request after it leaves that at
    // 3.
    keep_animating(3);
    keep_animating(2);  // never lowers what is owed
    int drawn = 0;
    // The loop ticks first and then asks, so it counts the frames run while something is owed: 3,
    // not 2 and not 5.
    for (frame_tick(0.016f); is_animating(); frame_tick(0.016f)) ++drawn;
    EXPECT_EQ(drawn, 3);
    reset_widget_layer();
}

TEST(Animation, EaseOut) {
    // Inputs are held to 0 through 1. The middle case, 0.5, gives 0.875, which is 1 − (1 − 0.5)³.
    const float cases[][2] = {{-1, 0}, {0, 0}, {0.5f, 0.875f}, {1, 1}, {2, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ease_out(c[0]), c[1]) << c[0];
}

// Size of the item each widget registers, at scale 2.
TEST(Widgets, SizesAtScaleTwo) {
    // At scale 2, widths given as pixels come back unchanged, while heights are base sizes
    // doubled: the toggle's 84 by 48 is 42 by 24 at scale 1, and the nav_item's and dropdown's 72
    // is 36.
    HeadlessImGui ui(2.0f);
    char text[16] = "abc";
    int index = 0;
    const std::vector<std::string> items = {"one", "two"};
    struct Case {
        const char* name;
        std::function<void()> draw;
        ImVec2 size;
    };
    const Case cases[] = {
        {"toggle", [] { toggle("##t", false); }, {84, 48}},
        {"nav_item", [] { nav_item("Game", true, true, 360); }, {360, 72}},
        {"choice_row", [] { choice_row("Row", false, 300); }, {300, 68}},
        {"binding_slot", [] { binding_slot("##b", "Space", false, 340); }, {340, 68}},
        {"dropdown", [&] { dropdown("##d", items, &index, 380); }, {380, 72}},
        {"search_field", [&] { search_field("##s", text, sizeof text, "Search", 500); }, {500, 72}},
        {"wide button", [] { button("Go", ButtonKind::primary, true, 400, 96); }, {400, 96}},
    };
    ui.begin_frame();
    for (const Case& c : cases) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // Setting the furthest cursor back to the start makes the width read after drawing belong
        // to this widget alone. The height is the cursor's move down, which is exact because item
        // spacing is zero.
        window->DC.CursorMaxPos = at;
        c.draw();
        EXPECT_EQ(ImGui::GetCursorScreenPos().y - at.y, c.size.y) << c.name;
        EXPECT_EQ(window->DC.CursorMaxPos.x - at.x, c.size.x) << c.name;
    }
    // A narrow minimum leaves the label's width plus 40 (scaled).
    const float label = text_width("A longer label", true, 14);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Asked for only 10 pixels, the button grows to its label plus 40 base pixels (80 at scale 2)
    // and stays left aligned at the cursor.
    button("A longer label", ButtonKind::secondary, true, 10, 72);
    EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().x, label + 80);
    EXPECT_EQ(ImGui::GetItemRectMin().x, at.x);
    ui.end_frame();
}

TEST(Widgets, ToggleKnobSitsTwoScaledPixelsInsideTheTrack) {
    HeadlessImGui ui(2.0f);
    for (bool on : {false, true}) {
        ui.begin_frame();
        // A separate ID for each state, so the two frames don't share the toggle's stored state.
        ImGui::PushID(on);
        toggle("##t", on);
        const ImRect track(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        // The knob is the last shape drawn: 32 segments.
        const ImRect knob = ui.vertex_bounds(ui.draw_list()->VtxBuffer.Size - 32);
        ImGui::PopID();
        ui.end_frame();
        // 4 is 2 base pixels at scale 2, both above and below the knob. Across, the knob keeps the
        // same gap to the right end when on and to the left end when off.
        EXPECT_NEAR(knob.Min.y - track.Min.y, 4, 0.05) << on;
        EXPECT_NEAR(track.Max.y - knob.Max.y, 4, 0.05) << on;
        if (on)
            EXPECT_NEAR(track.Max.x - knob.Max.x, 4, 0.05);
        else
            EXPECT_NEAR(knob.Min.x - track.Min.x, 4, 0.05);
    }
}

TEST(Widgets, FocusRingAtScaleTwoIsFiveThickAndEightAndAHalfAway) {
    HeadlessImGui ui(2.0f);
    struct Case {
        const char* name;
        float offset;  // of the outline from the widget's edge
        std::function<void()> draw;
    };
    // The toggle's ring lies 8.5 outside its edges, and the nav_item's lies 2.5 inside its edges.
    const Case cases[] = {
        {"toggle", 8.5f, [] { toggle("##t", true); }},
        {"nav_item", -2.5f, [] { nav_item("Game", false, true, 360); }},
    };
    for (const Case& c : cases) {
        int plain = 0;
        // The unfocused pass records how many vertices the widget draws on its own. In the focused
        // pass, every vertex past that count belongs to the ring.
        for (bool focus : {false, true}) {
            ui.begin_frame();
            if (focus) request_first_focus();
            // The same position in both passes, so the two drawings match apart from the ring.
            ImGui::SetCursorScreenPos(ImVec2(100, 100));
            const int start = ui.draw_list()->VtxBuffer.Size;
            c.draw();
            const int drawn = ui.draw_list()->VtxBuffer.Size - start;
            if (!focus) {
                plain = drawn;
                ui.end_frame();
                continue;
            }
            const ImRect item(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ASSERT_GT(drawn, plain) << c.name << ": no ring";
            // The stroke is centred on the outline, which ImGui draws half a pixel inside.
            const ImRect ring = ui.vertex_bounds(start + plain);
            // For the toggle, 8.5 + 2.5 − 0.5 = 10.5 from the edge to the ring's outer vertices,
            // since half of the 5-thick stroke lies beyond the outline. For the nav_item the same
            // sum gives −0.5, just inside the edge.
            EXPECT_NEAR(item.Min.x - ring.Min.x, c.offset + 2.5f - 0.5f, 0.05) << c.name;
            EXPECT_NEAR(ring.Max.y - item.Max.y, c.offset + 2.5f - 0.5f, 0.05) << c.name;
            // Some draw command must clip at the offset plus the full thickness of 5, which is
            // 13.5 outside the toggle. Only the left (x) and bottom (w) sides of the clip are
            // checked.
            bool clipped = false;
            for (const ImDrawCmd& cmd : ui.draw_list()->CmdBuffer)
                clipped |= std::fabs(cmd.ClipRect.x - (item.Min.x - c.offset - 5)) < 0.01f &&
                           std::fabs(cmd.ClipRect.w - (item.Max.y + c.offset + 5)) < 0.01f;
            EXPECT_TRUE(clipped) << c.name << ": the ring's clip is its offset and thickness";
            ui.end_frame();
        }
    }
}

// Moving down a scrolling page: each widget the focus reaches comes into view with all of
// its ring (2 thick, 3 away: 5 beyond the widget), not only the widget itself.
TEST(Widgets, TheFocusedWidgetIsScrolledIntoViewWithItsWholeRing) {
    HeadlessImGui ui;
    ImGuiIO& io = ImGui::GetIO();
    ImRect page, focused;
    int focused_row = -1;
    // Draws one frame of a 400 by 200 scrolling child with eight 36-tall buttons and the 40-pixel
    // gap below them. It records the page's inner rectangle and which row holds the focus.
    auto frame = [&](bool first) {
        ui.begin_frame();
        if (first) request_first_focus();
        ImGui::BeginChild("page", ImVec2(400, 200));
        page = ImGui::GetCurrentWindow()->InnerRect;
        for (int i = 0; i < 8; ++i) {
            ImGui::PushID(i);
            ImGui::SetCursorPosX(20);
            button("Row", ButtonKind::secondary, true, 200, 36);
            if (ImGui::GetItemID() == ImGui::GetCurrentContext()->NavId) {
                focused = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                focused_row = i;
            }
            ImGui::PopID();
        }
        gap(40);  // the pages' room below their last widget
        ImGui::EndChild();
        ui.end_frame();
    };
    frame(true);
    // Each step holds Down for one frame and releases it, then draws four more frames so the
    // scroll can settle before the check.
    for (int row = 1; row < 8; ++row) {
        io.AddKeyEvent(ImGuiKey_DownArrow, true);
        frame(false);
        io.AddKeyEvent(ImGuiKey_DownArrow, false);
        for (int i = 0; i < 4; ++i) frame(false);
        ASSERT_EQ(focused_row, row);
        ImRect ring = focused;
        // 5 beyond the button on each side: the ring's 3 away plus its 2 thick.
        ring.Expand(5);
        EXPECT_TRUE(page.Contains(ring)) << "row " << row << ": ring " << ring.Min.y << " to "
                                         << ring.Max.y << ", page " << page.Min.y << " to " << page.Max.y;
    }
}

TEST(Widgets, DisabledButtonIsFaintNeverPressedAndSkippedByNavigation) {
    HeadlessImGui ui;
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        ImGuiIO& io = ImGui::GetIO();
        bool pressed = false;
        ImGuiID focused = 0, toggle_id = 0;
        for (int frame = 0; frame < 4; ++frame) {
            // The mouse stays over the button, down only on frame 1 and up on frame 2, which makes
            // one click.
            io.AddMousePosEvent(60, 20);
            io.AddMouseButtonEvent(0, frame == 1);
            ui.begin_frame();
            if (frame == 0) request_first_focus();
            // A separate ID for each pass, so the enabled and disabled runs don't share widget
            // state.
            ImGui::PushID(enabled);
            const int first = ui.draw_list()->VtxBuffer.Size;
            pressed |= button("Play", ButtonKind::primary, enabled, 200, 48);
            if (frame == 3) {
                // The button's first vertex carries its fill colour. A disabled fill has opacity
                // 102, which is 255 × 0.4.
                const ImU32 fill = ui.draw_list()->VtxBuffer[first].col;
                EXPECT_EQ(fill >> 24, enabled ? 255u : 102u);
            }
            toggle("##next", false);
            toggle_id = ImGui::GetItemID();
            ImGui::PopID();
            // The focus requested on frame 0 lands on the button when it is enabled, and on the
            // toggle after it when it is not.
            if (frame == 0) focused = ImGui::GetCurrentContext()->NavId;
            ui.end_frame();
        }
        EXPECT_EQ(pressed, enabled);
        EXPECT_EQ(focused == toggle_id, !enabled);
    }
}

// Names from outside hold what they hold: "##" is drawn like any text, and IDs are hashed
// whole ("###" does not make two IDs one).
TEST(Widgets, TextsAreDrawnWholeAndIdsHashedWhole) {
    HeadlessImGui ui;
    std::vector<std::string> items(1);
    int index = 0;
    struct Case {
        const char* name;
        std::function<void(const char*)> draw;
    };
    // Each case puts the given text where the widget shows it. The labelled forms pass the shown
    // text and the ID separately.
    const Case cases[] = {
        {"button", [](const char* t) { button(t, ButtonKind::secondary, true, 10, 36); }},
        {"labelled button", [](const char* t) { button({t, "id"}, ButtonKind::primary, true, 10, 48); }},
        {"nav_item", [](const char* t) { nav_item(t, false, true, 300); }},
        {"choice_row", [](const char* t) { choice_row({t, "row"}, true, 300); }},
        {"binding_slot", [](const char* t) { binding_slot("slot", t, false, 300); }},
        {"dropdown", [&](const char* t) {
             items[0] = t;
             dropdown("list", items, &index, 300);
         }},
    };
    for (const Case& c : cases) {
        int drawn[2] = {};
        // ImGui itself would hide what follows "##". More vertices for the second text show that
        // it is drawn.
        const char* texts[2] = {"odd", "odd##name"};
        for (int i = 0; i < 2; ++i) {
            ui.begin_frame();
            ImGui::PushID(i);
            const int start = ui.draw_list()->VtxBuffer.Size;
            c.draw(texts[i]);
            drawn[i] = ui.draw_list()->VtxBuffer.Size - start;
            ImGui::PopID();
            ui.end_frame();
        }
        EXPECT_GT(drawn[1], drawn[0]) << c.name << ": the text after \"##\" is not drawn";
    }
    ui.begin_frame();
    // With ImGui's own rule, the "###same" endings would give both the same ID. Here the whole
    // string is hashed.
    EXPECT_NE(widget_id("x###same"), widget_id("y###same"));
    EXPECT_NE(widget_id("a##1"), widget_id("a##2"));
    ui.end_frame();
}

TEST(Widgets, DropdownShowsTextOnlyForAnIndexInsideItsList) {
    HeadlessImGui ui;
    const std::vector<std::string> items = {"Pure", "Enhanced"};
    struct Case {
        int index;
        bool text;
    };
    // −1 and 2 lie outside the two items, while 0 and 1 name an item.
    const Case cases[] = {{-1, false}, {2, false}, {0, true}, {1, true}};
    int without_text = -1;
    for (const Case& c : cases) {
        ui.begin_frame();
        int index = c.index;
        const int before = ui.draw_list()->VtxBuffer.Size;
        dropdown("##d", items, &index, 200);
        const int drawn = ui.draw_list()->VtxBuffer.Size - before;
        ui.end_frame();
        // The first case draws no text, so its vertex count is the baseline for all the others.
        if (without_text < 0) without_text = drawn;
        if (c.text)
            EXPECT_GT(drawn, without_text) << c.index;
        else
            EXPECT_EQ(drawn, without_text) << c.index;
    }
}

TEST(Text, EllipsizeFrontKeepsTheEndAndWholeCharacters) {
    HeadlessImGui ui;
    ui.begin_frame();
    const std::string path = "/home/player/games/arcade/sets/vtrl.zip";
    const float full = text_width(path.c_str(), false, 14);
    // A width that holds the whole text returns it unchanged.
    EXPECT_EQ(ellipsize_front(path, false, 14, full), path);

    const std::string shortened = ellipsize_front(path, false, 14, full / 2);
    // A shortened text begins with the three-byte mark.
    ASSERT_EQ(shortened.rfind("\xE2\x80\xA6", 0), 0u);
    EXPECT_LE(text_width(shortened.c_str(), false, 14), full / 2);
    // After the mark come the path's own last bytes, unchanged.
    EXPECT_EQ(path.substr(path.size() - (shortened.size() - 3)), shortened.substr(3));
    // One character fewer would not fit any more.
    const std::string longer = "\xE2\x80\xA6" + path.substr(path.size() - shortened.size() + 2);
    EXPECT_GT(text_width(longer.c_str(), false, 14), full / 2);

    // When not even one character fits after the mark, the mark alone is returned.
    EXPECT_EQ(ellipsize_front("W", false, 14, 1), "\xE2\x80\xA6");
    const std::string accented = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // e-acute x6
    // The room is exactly the mark plus two of the two-byte characters, so two whole characters
    // are kept and none is split.
    const std::string cut =
        ellipsize_front(accented, false, 14, text_width("\xE2\x80\xA6\xC3\xA9\xC3\xA9", false, 14));
    EXPECT_EQ(cut, "\xE2\x80\xA6\xC3\xA9\xC3\xA9");
    ui.end_frame();
}

TEST(Text, EllipsizeFrontKeepsTheLongestEndThatFitsAndMeasuresTheWholeTextOnce) {
    // Ten pixels a character, "…" one of them; every measured byte counted.
    size_t measured = 0;
    const TextMeasure width_of = [&](const std::string& text) {
        measured += text.size();
        float width = 0;
        // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a character and adds
        // 10.
        for (char byte : text)
            if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) width += 10;
        return width;
    };
    const std::string euros = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";
    // Traced at 10 per character: 80 holds all eight. 79 holds the mark plus six (70) but not
    // seven (80). 30 keeps the mark plus two, 20 the mark plus one, and 19 the mark alone. The
    // mixed text at 30 keeps its three-byte character and "c". The five characters of euros are
    // three bytes each, so 40 and 49 keep three (substr(6)) and 20 keeps one (substr(12)).
    const struct {
        std::string text;
        float width;
        std::string shown;
    } cases[] = {
        {"abcdefgh", 80, "abcdefgh"},
        {"abcdefgh", 79, "\xE2\x80\xA6" "cdefgh"},
        {"abcdefgh", 30, "\xE2\x80\xA6" "gh"},
        {"abcdefgh", 20, "\xE2\x80\xA6" "h"},
        {"abcdefgh", 19, "\xE2\x80\xA6"},
        {"a\xC3\xA9" "b\xE2\x82\xAC" "c", 30, "\xE2\x80\xA6\xE2\x82\xAC" "c"},
        {euros, 40, "\xE2\x80\xA6" + euros.substr(6)},
        {euros, 49, "\xE2\x80\xA6" + euros.substr(6)},
        {euros, 20, "\xE2\x80\xA6" + euros.substr(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        EXPECT_EQ(ellipsize_front_by(c.text, c.width, width_of), c.shown);
    }

    // A damaged file's value: past the one measurement of the whole text, only its end is.
    const std::string long_text(120000, 'a');
    measured = 0;
    EXPECT_EQ(ellipsize_front_by(long_text, 1000, width_of), "\xE2\x80\xA6" + std::string(99, 'a'));
    EXPECT_LT(measured, long_text.size() + 10000);
}

TEST(Card, RowPlacesItsControlAndTheCardFillGoesUnderTheRows) {
    HeadlessImGui ui;
    ui.begin_frame();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The index count before the card, so the card's own triangles start at first.
    const int first = ui.draw_list()->IdxBuffer.Size;
    Card card = begin_card(nullptr, 600);
    ImVec2 control;
    // The control's lambda records where card_row put the cursor for it.
    card_row(card, "Full screen", nullptr, 42, 24, [&] { control = ImGui::GetCursorScreenPos(); });
    const float row_bottom = ImGui::GetCursorScreenPos().y;
    row_divider(600);
    card_row(card, "Muted", "Start the game with no sound.", 42, 24, [] {});
    const float card_bottom = ImGui::GetCursorScreenPos().y;
    card.end();
    // The title is one 14-pixel line between margins of 14.
    EXPECT_EQ(row_bottom - at.y, 14 + 14 + 14);
    // The 42-wide control ends 18 before the card's right edge, at at.x + 540.
    EXPECT_EQ(control.x, at.x + 600 - 18 - 42);
    // Centred in the row: (42 − 24) / 2 = 9 below its top.
    EXPECT_EQ(control.y, at.y + 9);
    // A divider, then title and subtitle (ImGui rounds the 12.5 font to 13 pixels).
    EXPECT_EQ(card_bottom - row_bottom, 1 + 14 + 14 + 3 + 13 + 14);
    // The fill was drawn last but is drawn first, under the rows.
    const ImDrawList& draw = *ui.draw_list();
    // The first index the card added points at a vertex of the card colour, so the fill comes
    // first in the buffer.
    const ImDrawVert& corner = draw.VtxBuffer[draw.IdxBuffer[first]];
    EXPECT_EQ(corner.col, palette().card);
    ImRect fill(corner.pos, corner.pos);
    // Every vertex of the card colour widens the rectangle. It must run from the card's top down
    // to the bottom of its last row.
    for (int i = first; i < draw.IdxBuffer.Size; ++i)
        if (draw.VtxBuffer[draw.IdxBuffer[i]].col == palette().card)
            fill.Add(draw.VtxBuffer[draw.IdxBuffer[i]].pos);
    EXPECT_EQ(fill.Min.y, at.y);
    EXPECT_EQ(fill.Max.y, card_bottom);
    ui.end_frame();
}

TEST(Card, DividerIsAtLeastOnePixelAndTheWholeScale) {
    // The thickness is the scale rounded down and never less than 1: 1.5 gives 1, and 2.5 gives 2.
    const float cases[][2] = {{1, 1}, {1.5f, 1}, {2, 2}, {2.5f, 2}};
    for (const auto& c : cases) {
        HeadlessImGui ui(c[0]);
        ui.begin_frame();
        const float y = ImGui::GetCursorScreenPos().y;
        row_divider(300);
        EXPECT_EQ(ImGui::GetCursorScreenPos().y - y, c[1]) << c[0];
        ui.end_frame();
    }
}

}  // namespace
