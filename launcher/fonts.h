#pragma once
#include <imgui.h>

#include <cstddef>
#include <string_view>

// A file built into the launcher: no data and size 0 for a name it does not carry.
struct EmbeddedResource {
    const unsigned char* data = nullptr;
    size_t size = 0;
};

// "font_regular" and "font_semibold": the Inter TrueType files.
EmbeddedResource embedded_resource(std::string_view name);

// Clears ImGui's font atlas and adds both Inter weights at 14 px; regular is the default.
void load_fonts();

// The font of a weight from the last `load_fonts` (null before it).
ImFont* launcher_font(bool semibold);
