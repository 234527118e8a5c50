// The picture's shape and the rectangle it is drawn in, and the display settings read back.
#include <gtest/gtest.h>

#include "frontend/picture_layout.h"
#include "menu/display_settings.h"
#include "menu/feature_values.h"

namespace {

using port::PictureRect;

constexpr int kSquare = port::kShapeSquarePixels, kFill = port::kShapeFill, k43 = port::kShape4x3;
constexpr int kSharp = port::kScalingSharp, kWhole = port::kScalingWholePixels, kSmooth = port::kScalingSmooth;

TEST(PictureLayout, RectanglesForTargetsShapesAndScalings) {
    const struct {
        int width, height, shape, scaling;
        PictureRect rect;
    } cases[] = {
        {1920, 1080, k43, kSharp, {240, 0, 1440, 1080}},
        {1920, 1080, k43, kWhole, {362, 92, 1195, 896}},
        {1920, 1080, kSquare, kWhole, {192, 92, 1536, 896}},
        {1280, 720, k43, kWhole, {192, 24, 896, 672}},
        {1280, 720, k43, kSharp, {160, 0, 960, 720}},
        {1920, 1080, kFill, kWhole, {0, 92, 1920, 896}},
        {1920, 1080, kFill, kSharp, {0, 0, 1920, 1080}},
        {896, 672, k43, kSharp, {0, 0, 896, 672}},
        {896, 672, k43, kWhole, {0, 0, 896, 672}},
        {896, 672, k43, kSmooth, {0, 0, 896, 672}},
        // Too narrow for the larger multiples: the first that fits.
        {500, 1080, k43, kWhole, {100, 428, 299, 224}},
        // No whole multiple of 224 lines: as Sharp, fractional offsets kept.
        {300, 200, k43, kWhole, {(300 - 200 * 1.3333334f) * 0.5f, 0, 200 * 1.3333334f, 200}},
        // Wider than tall at the shape: the width decides.
        {800, 1000, k43, kSmooth, {0, 200, 800, 600}},
        // Nothing to draw in: no area, nothing fails.
        {640, 0, k43, kSharp, {320, 0, 0, 0}},
        {640, 0, kFill, kWhole, {320, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PictureRect got = port::LayoutPicture(c.width, c.height, 384, 224, c.shape, c.scaling);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " shape " +
                                 std::to_string(c.shape) + " scaling " + std::to_string(c.scaling);
        EXPECT_NEAR(got.x, c.rect.x, 1e-3) << what;
        EXPECT_NEAR(got.y, c.rect.y, 1e-3) << what;
        EXPECT_NEAR(got.width, c.rect.width, 1e-3) << what;
        EXPECT_NEAR(got.height, c.rect.height, 1e-3) << what;
    }
}

TEST(PictureLayout, WiderPictureKeepsItsPixelShape) {
    // 512 columns (border columns on both sides) at 4:3 pixels: wider than 4:3.
    EXPECT_FLOAT_EQ(port::PictureAspect(512, 224, k43, 1.3333334f), 512 * 1.3333334f / 384);
    EXPECT_FLOAT_EQ(port::PictureAspect(384, 224, kSquare, 1.3333334f), 384.0f / 224);
    EXPECT_FLOAT_EQ(port::PictureAspect(384, 224, kFill, 2.5f), 2.5f);
    const PictureRect rect = port::LayoutPicture(1920, 1080, 512, 224, k43, kWhole);
    EXPECT_EQ(rect.height, 896);
    EXPECT_EQ(rect.width, 1593);  // roundf(896 x 512 x 4/3 / 384)
    EXPECT_EQ(rect.x, 163);
}

TEST(DisplaySettings, ValuesOutsideTheChoicesAreClamped) {
    const struct {
        int value, scaling, shape, window;
    } cases[] = {
        {0, 0, 0, 3}, {1, 1, 1, 2}, {2, 2, 2, 4}, {3, 2, 2, 5}, {4, 2, 2, 6}, {7, 2, 2, 6}, {-1, 0, 0, 3},
    };
    for (const auto& c : cases) {
        port::set_feature("display_scaling", c.value);
        port::set_feature("display_shape", c.value);
        port::set_feature("window_size", c.value);
        EXPECT_EQ(port::DisplayScaling(), c.scaling) << c.value;
        EXPECT_EQ(port::DisplayShape(), c.shape) << c.value;
        EXPECT_EQ(port::WindowScale(), c.window) << c.value;
    }
}

}  // namespace
