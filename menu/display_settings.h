#pragma once

namespace port {

// The front end's own settings as features: run-ahead, and the picture's scaling, shape
// and window size. Registered after the play aids.
void RegisterSettings();

// The display settings as they stand now, clamped to their choices.
enum DisplayScalingChoice { kScalingSharp = 0, kScalingWholePixels = 1, kScalingSmooth = 2 };
enum DisplayShapeChoice { kShape4x3 = 0, kShapeSquarePixels = 1, kShapeFill = 2 };
int DisplayScaling();
int DisplayShape();
// The window's height in times the board's 224 lines.
int WindowScale();

}  // namespace port
