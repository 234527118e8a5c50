#pragma once

namespace port {

// Where the picture goes in a target, in the target's pixels from its top left.
struct PictureRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The board's picture at 4:3, in width per height: 384 board pixels across.
constexpr float kFourThirds = 1.3333334f;
constexpr int kBoardPictureWidth = 384;
constexpr int kBoardPictureHeight = 224;

// The shown picture's width divided by its height for a display shape; Fill takes the
// caller's factor.
float PictureAspect(int picture_width, int picture_height, int shape, float fill_factor);

// The rectangle the picture is drawn in: as large as fits at the shape (Sharp, Smooth), or a
// whole multiple of its lines on whole-pixel offsets (Whole pixels), centred.
PictureRect LayoutPicture(int target_width, int target_height, int picture_width, int picture_height, int shape,
                          int scaling);

}  // namespace port
