#include "launcher/text.h"

#include <imgui_internal.h>

#include "launcher/fonts.h"
#include "launcher/theme.h"

void draw_text(const char* text, bool semibold, ImU32 colour, float size, float wrap_width) {
    ImGui::PushFont(launcher_font(semibold), size);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    if (wrap_width > 0) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap_width);
    ImGui::TextUnformatted(text);
    if (wrap_width > 0) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void gap(float height) { ImGui::Dummy(ImVec2(0, scaled(height))); }

float text_width(const char* text, bool semibold, float size) {
    ImGui::PushFont(launcher_font(semibold), size);
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::PopFont();
    return width;
}

namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";

bool starts_character(char byte) {
    const unsigned char value = static_cast<unsigned char>(byte);
    return value < 0x80 || value > 0xBF;
}

}  // namespace

// Dropping characters from the front never widens the rest, so the first cut that fits is
// found by halving. Steps back from the end that double until one is too long bound the
// halving, so past the one measurement of the whole text only about twice the part that is
// kept is measured, a few times over.
std::string ellipsize_front_by(const std::string& text, float max_width, const TextMeasure& width_of) {
    if (width_of(text) <= max_width) return text;
    const size_t size = text.size();
    // The cut for a byte position: the first character starting there or after it.
    auto cut_at = [&](size_t at) {
        while (at < size && !starts_character(text[at])) ++at;
        return at;
    };
    auto fits = [&](size_t at) {
        const size_t cut = cut_at(at);
        return cut >= size || width_of(kEllipsis + text.substr(cut)) <= max_width;
    };
    size_t too_long = 0;
    for (size_t step = 1; step < size; step *= 2) {
        if (!fits(size - step)) {
            too_long = size - step;
            break;
        }
    }
    size_t fitting = size;
    while (fitting - too_long > 1) {
        const size_t middle = too_long + (fitting - too_long) / 2;
        if (fits(middle))
            fitting = middle;
        else
            too_long = middle;
    }
    const size_t cut = cut_at(fitting);
    return cut >= size ? std::string(kEllipsis) : kEllipsis + text.substr(cut);
}

std::string ellipsize_front(const std::string& text, bool semibold, float size, float max_width) {
    return ellipsize_front_by(text, max_width, [&](const std::string& shown) {
        return text_width(shown.c_str(), semibold, size);
    });
}
