/*
 * Finds the font files linked into the launcher through their begin and end symbols and loads both
 * weights into ImGui's atlas, keeping the resulting fonts in the widget layer for launcher_font.
 */
#include "launcher/fonts.h"

#include "launcher/widget_layer.h"

extern "C" {
extern const unsigned char vtrl_font_regular_begin[], vtrl_font_regular_end[];
extern const unsigned char vtrl_font_semibold_begin[], vtrl_font_semibold_end[];
}

EmbeddedResource embedded_resource(std::string_view name) {
    if (name == "font_regular")
        return {vtrl_font_regular_begin, size_t(vtrl_font_regular_end - vtrl_font_regular_begin)};
    if (name == "font_semibold")
        return {vtrl_font_semibold_begin,
                size_t(vtrl_font_semibold_end - vtrl_font_semibold_begin)};
    // Any other name gives null data and size zero.
    return {};
}

void load_fonts() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    const char* names[2] = {"font_regular", "font_semibold"};
    // Index 0 is regular and 1 semibold, the order launcher_font uses; the first font added is
    // ImGui's default.
    for (int weight = 0; weight < 2; ++weight) {
        const EmbeddedResource file = embedded_resource(names[weight]);
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // The atlas only reads the data: it stays in the launcher's read-only image.
        widget_layer().fonts[weight] = atlas->AddFontFromMemoryTTF(
            const_cast<unsigned char*>(file.data), int(file.size), 14.0f, &config);
    }
}

ImFont* launcher_font(bool semibold) { return widget_layer().fonts[semibold ? 1 : 0]; }
