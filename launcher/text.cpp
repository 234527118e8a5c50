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

std::string ellipsize_front(const std::string& text, bool semibold, float size, float max_width) {
    if (text_width(text.c_str(), semibold, size) <= max_width) return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    for (size_t at = 1; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80 && byte <= 0xBF) continue;  // inside a character
        const std::string shortened = ellipsis + text.substr(at);
        if (text_width(shortened.c_str(), semibold, size) <= max_width) return shortened;
    }
    return ellipsis;
}
