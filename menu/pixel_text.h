#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace port {

// The built-in 5 x 8 font: glyphs for the codes 32 to 126, one byte per column from the
// left, bit k of a column is row k from the top (row 7 only for descenders).
constexpr int kPixelFontFirst = 32;
constexpr int kPixelFontGlyphs = 95;
extern const uint8_t PixelFont[kPixelFontGlyphs][5];

// A character cell is 6 font pixels wide; lines are 10 font pixels apart.
constexpr int kPixelCellWidth = 6;
constexpr int kPixelLineHeight = 10;

// Breaks text into lines of at most `limit` characters: a line that must break ends at the
// last blank within the limit (after exactly `limit` characters when there is none), and the
// blanks after it are skipped. An empty text has no lines; a limit below 1 keeps one line.
std::vector<std::string_view> BreakPixelLines(std::string_view text, int limit);

// Draws text in `colour` (0xAABBGGRR, written as given) into an image of width x height
// pixels: each font pixel a scale x scale square clipped to the image, line i at
// y + 10 x scale x i. Characters outside 32-126 draw as '?'.
void DrawPixelText(uint32_t* pixels, int width, int height, std::string_view text, float x, float y, float scale,
                   int line_limit, uint32_t colour);

}  // namespace port
