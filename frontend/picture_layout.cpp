/*
 * Works out the shown picture's width-to-height factor for a display shape, and the centred
 * rectangle it takes in a target.
 */
#include "frontend/picture_layout.h"

#include <algorithm>
#include <cmath>

#include "menu/display_settings.h"

namespace port {

float PictureAspect(int picture_width, int picture_height, int shape, float fill_factor) {
    if (shape == kShapeSquarePixels) return float(picture_width) / float(picture_height);
    if (shape == kShapeFill) return fill_factor;
    // Any other shape scales 4:3 by the picture's width against the board's 384. A 384-wide
    // picture gives 1.333, and a 192-wide one gives 0.667.
    return float(picture_width) * kFourThirds / float(kBoardPictureWidth);
}

PictureRect LayoutPicture(int target_width, int target_height, int picture_width, int picture_height, int shape,
                          int scaling) {
    const float W = float(target_width), H = float(target_height);
    // A target of no height falls back to factor 1.
    const float window_factor = target_height > 0 ? W / H : 1.0f;
    const float factor = PictureAspect(picture_width, picture_height, shape, window_factor);
    const int multiple = picture_height > 0 ? target_height / picture_height : 0;
    // Tries the largest whole multiple first and steps down until the width fits. For a 1280x720
    // target and a 384x224 picture at 4:3, k = 3 gives height 672 and width 896, placed at (192,
    // 24).
    if (scaling == kScalingWholePixels && multiple >= 1) {
        for (int k = multiple; k >= 1; --k) {
            const float height = float(picture_height * k);
            const float width = shape == kShapeFill ? W : std::round(factor * height);
            if (width > W) continue;
            return {std::floor((W - width) * 0.5f), std::floor((H - height) * 0.5f), width, height};
        }
    }
    // The fallback, also used when not even one multiple fits, is limited by height unless that
    // would be too wide. Fill's factor is W / H, so it takes the whole target.
    const float width = std::min(H * factor, W);
    const float height = shape == kShapeFill ? H : width / factor;
    return {(W - width) * 0.5f, (H - height) * 0.5f, width, height};
}

}  // namespace port
