#pragma once
#include <imgui.h>

#include <functional>

// A rounded panel as tall as the rows drawn into it; its fill goes under them when it ends.
struct Card {
    ImDrawList* draw = nullptr;
    ImVec2 start;  // screen position of the top-left corner
    float width = 0;

    void end();
};

// Starts a card `width` wide at the cursor, under a muted heading when one is given.
Card begin_card(const char* heading, float width);

// One row of a card: the title and the muted subtitle (none when empty) on the left, wrapped
// beside a control `control_w` by `control_h` unscaled pixels that `draw_control`, when
// given, draws at the cursor it is called with (the control's top-left corner).
void card_row(const Card& card, const char* title, const char* subtitle, float control_w,
              float control_h, const std::function<void()>& draw_control = {});

// The hairline between two rows of a card `width` wide.
void row_divider(float width);
