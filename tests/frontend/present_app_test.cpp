// vtrl_app --headless --present-test on Mesa's software Vulkan driver: the run's last picture
// drawn by the GPU path off-screen, against the sharp-bilinear formula worked out here on
// the CPU from the same run's screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_reader.h"
#include "common/temp_folder.h"
#include "support/app_process.h"
#include "support/xvfb_test.h"

namespace {

using apptest::ProcessResult;

const std::string kApp = VTRL_APP;
const std::string kSet = VTRL_TESTROM_DIR "/vtrl.zip";
constexpr int kFrames = 60;

struct Rect {
    double x, y, width, height;
};

struct Rgb {
    double c[3];
};

Rgb Texel(const test_png::Png& picture, int x, int y) {
    x = std::clamp(x, 0, int(picture.width) - 1);
    y = std::clamp(y, 0, int(picture.height) - 1);
    const uint32_t p = picture.pixels[size_t(y) * picture.width + size_t(x)];
    return {{double(p & 0xFF), double((p >> 8) & 0xFF), double((p >> 16) & 0xFF)}};
}

// Where the shader samples along one axis, in texel units from the first texel's centre:
// the texel's centre in its flat middle, sliding to its edge within the last screen pixel.
double SamplePoint(double at, double scale) {
    const double pixel = std::floor(at), within = at - pixel - 0.5;
    const double s = std::max(scale, 1.0), flat = 0.5 - 0.5 / s;
    return pixel + (within - std::clamp(within, -flat, flat)) * s;
}

// The target as the GPU path should draw it: black, and inside the rectangle each screen
// pixel's centre mapped into the picture, sampled bilinearly with clamped edges.
std::vector<Rgb> Reference(const test_png::Png& picture, int width, int height, const Rect& rect, bool smooth) {
    const double pw = picture.width, ph = picture.height;
    const double sx = smooth ? 1 : std::floor(rect.width / pw + 0.999);
    const double sy = smooth ? 1 : std::floor(rect.height / ph + 0.999);
    std::vector<Rgb> out(size_t(width) * size_t(height), Rgb{{0, 0, 0}});
    for (int y = 0; y < height; ++y) {
        const double cy = y + 0.5;
        if (cy < rect.y || cy >= rect.y + rect.height) continue;
        const double ty = SamplePoint((cy - rect.y) / rect.height * ph, sy);
        const int y0 = int(std::floor(ty));
        const double fy = ty - y0;
        for (int x = 0; x < width; ++x) {
            const double cx = x + 0.5;
            if (cx < rect.x || cx >= rect.x + rect.width) continue;
            const double tx = SamplePoint((cx - rect.x) / rect.width * pw, sx);
            const int x0 = int(std::floor(tx));
            const double fx = tx - x0;
            const Rgb a = Texel(picture, x0, y0), b = Texel(picture, x0 + 1, y0);
            const Rgb c = Texel(picture, x0, y0 + 1), d = Texel(picture, x0 + 1, y0 + 1);
            Rgb& o = out[size_t(y) * size_t(width) + size_t(x)];
            for (int k = 0; k < 3; ++k)
                o.c[k] = (a.c[k] * (1 - fx) + b.c[k] * fx) * (1 - fy) + (c.c[k] * (1 - fx) + d.c[k] * fx) * fy;
        }
    }
    return out;
}

class PresentTest : public apptest::XvfbTest {};

TEST_F(PresentTest, DrawsTheSharpBilinearFormula) {
    const struct {
        std::vector<std::string> arguments;
        int width, height;
        Rect rect;
        bool smooth;
    } cases[] = {
        {{}, 896, 672, {0, 0, 896, 672}, false},
        {{"--features", "display_shape=1"}, 1152, 672, {0, 0, 1152, 672}, false},
        {{"--features", "display_scaling=2", "--present-size", "640x480"}, 640, 480, {0, 0, 640, 480}, true},
        // Whole pixels: three times the lines, on whole offsets, black round it.
        {{"--features", "display_scaling=1", "--present-size", "1000x700"}, 1000, 700, {52, 14, 896, 672}, false},
        // Sharp: as tall as fits, at fractional offsets and a fractional scale.
        {{"--present-size", "1000x700"}, 1000, 700, {100.0 / 3, 0, 2800.0 / 3, 700}, false},
        // A width alone: the height is the default's.
        {{"--present-size", "640"}, 640, 672, {0, 96, 640, 480}, false},
    };
    const std::string shot = folder_.Path() + "/shot_", shown = folder_.Path() + "/shown.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::filesystem::remove(shown);
        std::vector<std::string> arguments = {"--headless",    "--rom",      kSet,
                                              "--frames",      std::to_string(kFrames),
                                              "--shot-every",  std::to_string(kFrames) + ":" + shot,
                                              "--present-test", shown};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult run = apptest::Run(kApp, arguments);
        ASSERT_EQ(run.exit_code, 0) << run.err;

        test_png::Png picture, drawn;
        std::string error;
        ASSERT_TRUE(test_png::ReadPng(shot + "000060.png", picture, error)) << error;
        ASSERT_TRUE(test_png::ReadPng(shown, drawn, error)) << error;
        ASSERT_EQ(drawn.width, uint32_t(c.width));
        ASSERT_EQ(drawn.height, uint32_t(c.height));
        const std::vector<Rgb> want = Reference(picture, c.width, c.height, c.rect, c.smooth);
        int differing = 0;
        double worst = 0;
        for (size_t i = 0; i < want.size(); ++i) {
            bool differs = false;
            for (int k = 0; k < 3; ++k) {
                const double off = std::abs(double((drawn.pixels[i] >> (8 * k)) & 0xFF) - want[i].c[k]);
                worst = std::max(worst, off);
                differs = differs || off > 2;
            }
            differing += differs;
        }
        EXPECT_EQ(differing, 0) << "worst difference " << worst;
    }
}

// No Vulkan driver, or a target larger than a GPU texture may be: the message, exit code 1,
// no picture; the end-of-run work still runs.
TEST_F(PresentTest, FailsWithItsMessage) {
    const struct {
        std::vector<std::string> env;
        std::vector<std::string> arguments;
    } cases[] = {
        {{"VK_ICD_FILENAMES=/nowhere/none.json", "VK_DRIVER_FILES=/nowhere/none.json"}, {}},
        {{}, {"--present-size", "20000x100"}},
        {{}, {"--present-size", "0x16385"}},
    };
    const std::string shown = folder_.Path() + "/shown.png", log = folder_.Path() + "/hash.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env) + testing::PrintToString(c.arguments));
        apptest::Launch launch;
        launch.set_env = c.env;
        launch.arguments = {"--headless", "--rom", kSet, "--frames", "3", "--hash-log", log, "--present-test", shown};
        launch.arguments.insert(launch.arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult run = apptest::Run(kApp, launch);
        EXPECT_EQ(run.exit_code, 1) << run.err;
        EXPECT_NE(run.err.find("--present-test: "), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(shown));
        const std::string hashes = apptest::ReadFile(log);
        EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), 3);
    }
}

}  // namespace
