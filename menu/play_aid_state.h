#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// The play aids' direct view of the 68000's work RAM (0xFF0000-0xFFFFFF, 68000 byte order,
// so words are big-endian). Handed over once the Machine exists; null before.
void set_work_ram(uint8_t* base);

// The byte of work RAM at a 68000 address: only its low 16 bits count.
uint8_t* work_ram(uint32_t address);

// One on-screen text of the play aids, placed in fractions of the picture.
struct OverlayText {
    float x = 0;         // 0 left edge, 1 right edge
    float y = 0;         // top of the text, 0 top edge, 1 bottom edge
    int32_t anchor = 0;  // below 0 starts at x, 0 centred on x, above 0 ends at x
    std::string text;    // one line; empty is not drawn
};

// Replaces the texts drawn over the picture, in drawing order.
void set_overlay_texts(std::vector<OverlayText> list);
const std::vector<OverlayText>& overlay_texts();

}  // namespace port
