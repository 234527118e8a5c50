/*
 * Draws the test program's pictures into PenTile pixel grids. These are text characters, hex
 * digits, a shaded ball split into quarters, an arrow, a fighter cut into 16 x 16 tiles, and
 * opaque fill patterns. Shapes come from 5 x 7 font glyphs (optionally scaled), filled rectangles
 * and circle tests on doubled coordinates. Sprites are drawn first and then given an edge in pen 0
 * by Outline, which has to come last because it only outlines what is already drawn.
 */
#include "tile_art.h"

#include <algorithm>
#include <cstdlib>

#include "font.h"

namespace testrom {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Each glyph row is a string with '#' for a set cell, and each set cell becomes a scale x scale
// block at (x0 + gx * scale, y0 + gy * scale). No bounds are checked here, so callers must fit the
// glyph: at scale 2 from (3, 1), a digit spans x 3-12 and y 1-14 of a 16-pixel tile.
void DrawGlyph(PenTile& tile, const char* const* rows, int x0, int y0, int scale, uint8_t pen) {
    for (int gy = 0; gy < 7; ++gy) {
        for (int gx = 0; gx < 5; ++gx) {
            if (rows[gy][gx] != '#') continue;
            for (int sy = 0; sy < scale; ++sy) {
                for (int sx = 0; sx < scale; ++sx) tile.at(x0 + gx * scale + sx, y0 + gy * scale + sy) = pen;
            }
        }
    }
}

// Every clear pixel touching (also diagonally) a drawn one takes the edge pen.
void Outline(PenTile& tile, uint8_t edge) {
    // Neighbours are read from the copy so that new edge pixels can't spread the outline further.
    // Pixels already in the edge pen don't count as drawn, so the pen-0 ball rim and fighter belt
    // grow no outline of their own.
    PenTile before = tile;
    for (int y = 0; y < tile.size; ++y) {
        for (int x = 0; x < tile.size; ++x) {
            if (before.at(x, y) != PenTile::kClear) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy) {
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= tile.size || ny >= tile.size) continue;
                    touches = before.at(nx, ny) != PenTile::kClear && before.at(nx, ny) != edge;
                }
            }
            if (touches) tile.at(x, y) = edge;
        }
    }
}

// Works in doubled coordinates, so the centre is passed doubled and the result is four times the
// squared pixel distance. Pixel (15, 15) against centre (32, 32) gives dx = dy = -1 and returns 2.
// A radius of r pixels is therefore tested against (2r)².
int SquaredDistance2(int x, int y, int cx2, int cy2) {
    int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
    return dx * dx + dy * dy;  // in half-pixel units, measured from pixel centres
}

}  // namespace

PenTile TextGlyph(char c) {
    // The bar fills rows 1-6 with pen 1 and leaves rows 0 and 7 in pen 0.
    if (c == kBarCell) {
        PenTile tile(8, 0);
        for (int y = 1; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) tile.at(x, y) = 1;
        }
        return tile;
    }
    // Where char is signed, codes from 0x80 up are negative and also take this blank-tile path.
    if (c < 0x20 || c > 0x5F) return PenTile(8);
    PenTile tile(8, 0);
    // When Glyph5x7 has no rows, the tile stays all pen 0. Otherwise the glyph sits at x 1-5, y
    // 0-6.
    if (const char* const* rows = Glyph5x7(c)) DrawGlyph(tile, rows, 1, 0, 1, 1);
    return tile;
}

PenTile DigitSprite(int digit) {
    PenTile tile(16);
    // The mask keeps the index inside the 16 hex digits, so 16 draws 0 again.
    DrawGlyph(tile, Glyph5x7(kHexDigits[digit & 15]), 3, 1, 2, 1);
    Outline(tile, 0);
    return tile;
}

PenTile BallQuarter(int qx, int qy) {
    PenTile tile(16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The ball lives in 0-31 coordinates centred at (16, 16). Quarter (1, 0), for example,
            // covers bx 16-31 and by 0-15.
            int bx = qx * 16 + x, by = qy * 16 + y;
            int d = SquaredDistance2(bx, by, 32, 32);
            if (d > 30 * 30) continue;
            // Values between 27² and 30² form the rim ring, 13.5 to 15 pixels out, in pen 0. The
            // inside is pen 2, with a pen-6 highlight of radius 5 centred on (10.5, 9.5).
            uint8_t pen = d > 27 * 27 ? 0 : 2;
            if (SquaredDistance2(bx, by, 22, 20) < 10 * 10) pen = 6;
            tile.at(x, y) = pen;
        }
    }
    return tile;
}

PenTile ArrowSprite() {
    PenTile tile(16);
    // The shaft covers rows 7-8 from x 2 to 10. The head narrows as half = 14 - x, spanning rows
    // 3-12 at x = 10 and only rows 7-8 at the tip, x = 14.
    for (int x = 2; x <= 10; ++x) {
        tile.at(x, 7) = 3;
        tile.at(x, 8) = 3;
    }
    for (int x = 10; x <= 14; ++x) {
        int half = 14 - x;
        for (int y = 7 - half; y <= 8 + half; ++y) tile.at(x, y) = 3;
    }
    for (int y = 2; y <= 4; ++y) {  // a flag at the top left: shows the vertical flip
        for (int x = 2; x <= 4; ++x) tile.at(x, y) = 4;
    }
    Outline(tile, 0);
    return tile;
}

PenTile FighterTile(int pose, int column, int row) {
    // The whole 48 x 48 figure is drawn and outlined on every call, so outline pixels line up
    // across neighbouring tiles. The requested 16 x 16 block is then copied out of it.
    PenTile figure(48);
    auto fill = [&figure](int x0, int y0, int x1, int y1, uint8_t pen) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) figure.at(x, y) = pen;
        }
    };
    constexpr uint8_t kGi = 1, kSkin = 13, kBelt = 0;
    // The head is a disc of radius 6 centred on (16.5, 6.5).
    for (int y = 1; y <= 13; ++y) {  // head
        for (int x = 10; x <= 23; ++x) {
            if (SquaredDistance2(x, y, 34, 14) <= 12 * 12) figure.at(x, y) = kSkin;
        }
    }
    fill(11, 15, 22, 30, kGi);    // body
    fill(11, 26, 22, 27, kBelt);
    fill(9, 16, 12, 25, kGi);     // back arm
    fill(9, 26, 12, 28, kSkin);
    if (pose == kPunchPose) {
        fill(20, 16, 27, 19, kGi);  // front arm out straight
        fill(28, 15, 31, 20, kSkin);
    } else {
        fill(20, 16, 23, 23, kGi);  // front arm up on guard
        fill(22, 14, 26, 18, kSkin);
    }
    fill(11, 31, 15, 44, kGi);    // back leg
    fill(9, 45, 15, 46, kSkin);
    if (pose == kKickPose) {
        fill(18, 27, 28, 31, kGi);  // front leg out at waist height
        fill(29, 26, 31, 31, kSkin);
    } else {
        fill(18, 31, 22, 44, kGi);
        fill(18, 45, 24, 46, kSkin);
    }
    Outline(figure, 0);
    PenTile tile(16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) tile.at(x, y) = figure.at(16 * column + x, 16 * row + y);
    }
    return tile;
}

PenTile SmallPattern(int kind) {
    PenTile tile(16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // ring is the distance to the nearest border: 0 on the edge, 7 for the middle 2 x 2
            // pixels.
            int ring = std::min(std::min(x, y), std::min(15 - x, 15 - y));
            uint8_t pen = 1;
            // Only the low three bits choose the pattern, so kind 9 draws the same vertical
            // stripes as kind 1.
            switch (kind & 7) {
                case 0: pen = (y / 4) % 2 ? 1 : 2; break;                      // horizontal stripes
                case 1: pen = (x / 4) % 2 ? 1 : 3; break;                      // vertical stripes
                case 2: pen = (x / 4 + y / 4) % 2 ? 1 : 2; break;              // checks
                case 3: pen = ((x + y) / 4) % 2 ? 3 : 1; break;                // diagonal stripes
                case 4: pen = ring == 0 ? 0 : ring == 1 ? 2 : 1; break;        // frame
                case 5: pen = x % 4 == 1 && y % 4 == 1 ? 2 : 1; break;         // dots
                // Rows map onto pens 1-14: y = 0 gives 1, and y = 15 gives 1 + 210 / 16 = 14.
                case 6: pen = static_cast<uint8_t>(1 + y * 14 / 16); break;    // shades by row
                default: pen = (x == 7 || x == 8 || y == 7 || y == 8) ? 2 : 3; // cross
            }
            tile.at(x, y) = pen;
        }
    }
    return tile;
}

PenTile LargePattern(int kind) {
    PenTile tile(32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int ring = std::min(std::min(x, y), std::min(31 - x, 31 - y));
            uint8_t pen = 1;
            switch (kind & 3) {
                case 0: pen = (x / 8 + y / 8) % 2 ? 1 : 2; break;              // big checks
                // Rings 0-3 take pen 1, 4-7 pen 2, 8-11 pen 3 and 12-15 pen 1 again.
                case 1: pen = static_cast<uint8_t>(1 + (ring / 4) % 3); break; // nested squares
                // x - y runs from -31 to 31, and adding 32 keeps the dividend positive so every
                // band is a full 8 wide.
                case 2: pen = ((x - y + 32) / 8) % 2 ? 1 : 4; break;           // diagonal bands
                // As with the small shades, y = 31 gives 1 + 434 / 32 = 14.
                default: pen = static_cast<uint8_t>(1 + y * 14 / 32);          // shades by row
            }
            tile.at(x, y) = pen;
        }
    }
    return tile;
}

}  // namespace testrom
