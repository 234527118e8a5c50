// The built-in pixel font: line breaking, glyph pixels, scale, clipping and unknown codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/pixel_text.h"

namespace {

std::vector<std::string> Lines(const std::string& text, int limit) {
    std::vector<std::string> lines;
    for (std::string_view line : port::BreakPixelLines(text, limit)) lines.emplace_back(line);
    return lines;
}

TEST(PixelText, LineBreaking) {
    const struct {
        std::string text;
        int limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 5, {}},
        {"abc", 5, {"abc"}},
        {"abc def", 5, {"abc", "def"}},
        {"abcde fg", 5, {"abcde", "fg"}},            // a blank exactly at the limit: a full line
        {"abcdefgh", 5, {"abcde", "fgh"}},           // no blank: cut at the limit
        {"ab   cdefgh", 5, {"ab  ", "cdefg", "h"}},  // the last blank within the limit ends the line
        {"  ab cd", 5, {"  ab", "cd"}},              // leading blanks belong to the first line
        {"abc    ", 3, {"abc"}},                     // the blanks after a line are skipped
        {"a b c d", 0, {"a b c d"}},                 // no limit: one line
        {"Up/Down: choose   Left/Right or Enter or A: change   Esc: close", 64,
         {"Up/Down: choose   Left/Right or Enter or A: change   Esc: close"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.limit), c.lines) << c.text << " / " << c.limit;
}

// The pixels of a small image as '#' (the colour) and '.'.
std::string Picture(const std::vector<uint32_t>& pixels, int width) {
    std::string out;
    for (size_t i = 0; i < pixels.size(); ++i) {
        out += pixels[i] == 0xFFFFFFFF ? '#' : '.';
        if ((i + 1) % size_t(width) == 0) out += '\n';
    }
    return out;
}

std::string Draw(const std::string& text, int width, int height, float x, float y, float scale, int limit) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    port::DrawPixelText(pixels.data(), width, height, text, x, y, scale, limit, 0xFFFFFFFF);
    return Picture(pixels, width);
}

TEST(PixelText, GlyphsScaleAndClip) {
    const std::string a =
        ".###..\n"
        "#...#.\n"
        "#...#.\n"
        "#...#.\n"
        "#####.\n"
        "#...#.\n"
        "#...#.\n"
        "......\n";
    EXPECT_EQ(Draw("A", 6, 8, 0, 0, 1, 1), a);
    EXPECT_EQ(Draw("A", 6, 8, 0.9f, 0, 1, 1), a);  // a fractional x is cut off
    EXPECT_EQ(Draw("A", 4, 3, -2, 0, 1, 1), "##..\n..#.\n..#.\n");  // clipped left and below
    EXPECT_EQ(Draw("\xC8", 6, 8, 0, 0, 1, 1), Draw("?", 6, 8, 0, 0, 1, 1));
    EXPECT_EQ(Draw("\x7F", 6, 8, 0, 0, 1, 1), Draw("?", 6, 8, 0, 0, 1, 1));

    // Scale 2: each font pixel a 2 x 2 square; the full stop's two pixels are columns 1-2, rows 5-6.
    std::string dot(size_t(12 * 16 + 16), '.');
    for (int row = 0; row < 16; ++row) dot[size_t(row * 13 + 12)] = '\n';
    for (int row = 10; row < 14; ++row)
        for (int col = 2; col < 6; ++col) dot[size_t(row * 13 + col)] = '#';
    EXPECT_EQ(Draw(".", 12, 16, 0, 0, 2, 1), dot);

    // A second line starts 10 font pixels lower, the next character 6 to the right.
    const std::string two = Draw("! !", 12, 20, 0, 0, 1, 1);
    EXPECT_EQ(two.substr(0, 13), "..#.........\n");
    EXPECT_EQ(two.substr(10 * 13, 13), "..#.........\n");
    EXPECT_EQ(Draw("!!", 12, 1, 0, 0, 1, 2), "..#.....#...\n");
}

}  // namespace
