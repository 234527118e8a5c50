#pragma once
#include <imgui.h>

#include <functional>
#include <string>

// Text at the cursor in a weight, colour and font size, wrapped at `wrap_width` when above 0.
void draw_text(const char* text, bool semibold, ImU32 colour, float size, float wrap_width = 0);

// An empty item `height` unscaled pixels high.
void gap(float height);

// The text, or its end after "…" with as many leading characters dropped as it takes to fit.
// Its cost grows with the text's length once, and otherwise with what is kept of it.
std::string ellipsize_front(const std::string& text, bool semibold, float size, float max_width);

// The same with the widths that `width_of` gives.
using TextMeasure = std::function<float(const std::string&)>;
std::string ellipsize_front_by(const std::string& text, float max_width, const TextMeasure& width_of);

// The width of a text in a weight and size.
float text_width(const char* text, bool semibold, float size);
