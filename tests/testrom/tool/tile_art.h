#pragma once
#include "pen_tile.h"

namespace testrom {

// The pictures the test program shows, drawn as pen tiles.

// The text layer's code for a bar cell.
constexpr char kBarCell = 0x60;

// 8 x 8 text character: codes 0x20-0x5F on pen 0 (digits and capitals drawn in pen 1, the rest
// plain pen 0), a bar cell (pen 1 between a pen-0 line above and below), any other code blank.
PenTile TextGlyph(char c);

// 16 x 16 sprite of a hex digit 0-15: pen 1 outlined in pen 0.
PenTile DigitSprite(int digit);

// One 16 x 16 quarter (column qx, row qy, 0 or 1) of a 32 x 32 ball in pens 0, 2 and 6.
PenTile BallQuarter(int qx, int qy);

// 16 x 16 arrow pointing right and up, so that its flips can be told apart.
PenTile ArrowSprite();

// A fighter facing right, 32 x 48 pixels in pens 1 (clothes), 13 (skin) and 0 (outline and
// belt): the 16 x 16 tile at column 0-1, row 0-2 of the pose.
constexpr int kStandPose = 0, kPunchPose = 1, kKickPose = 2;
PenTile FighterTile(int pose, int column, int row);

// 16 x 16 opaque pattern for the middle layer, kind 0-7: stripes, checks, frames and so on.
PenTile SmallPattern(int kind);

// 32 x 32 opaque pattern for the back layer, kind 0-3.
PenTile LargePattern(int kind);

}  // namespace testrom
