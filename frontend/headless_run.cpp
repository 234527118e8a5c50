#include "frontend/headless_run.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/png_writer.h"
#include "frontend/audio_dump.h"
#include "frontend/picture_layout.h"
#include "frontend/present_test.h"
#include "frontend/runner.h"
#include "menu/display_settings.h"

namespace port {

namespace {

constexpr int kPresentTestHeight = 672;

// --present-test: the run's last picture as the screen shows it, drawn by the GPU path into
// an off-screen target (--present-size, else 672 lines at the display shape) and written
// as a PNG. Returns the exit code.
int WritePresentTest(Runner& runner) {
    const Options& options = runner.options;
    std::vector<uint32_t> picture;
    runner.Picture(picture);
    const int width = runner.machine->line_pitch, height = korvex::Machine::kPictureHeight;
    const int out_height = options.present_height >= 1 ? options.present_height : kPresentTestHeight;
    int out_width = options.present_width;
    if (out_width < 1) {
        // Kept within int: a width that large is refused as too big for the GPU.
        const long rounded = lroundf(PictureAspect(width, height, DisplayShape(), kFourThirds) * float(out_height));
        out_width = int(std::min<long>(rounded, INT32_MAX));
    }
    const PictureRect rect = LayoutPicture(out_width, out_height, width, height, DisplayShape(), DisplayScaling());

    std::vector<uint32_t> shown;
    std::string message;
    const bool drawn = SDL_Init(SDL_INIT_VIDEO) && PresentTest(picture.data(), width, height, out_width, out_height,
                                                               rect, DisplayScaling(), shown, message);
    if (!drawn) std::fprintf(stderr, "--present-test: %s\n", message.empty() ? SDL_GetError() : message.c_str());
    SDL_Quit();
    if (!drawn) return 1;
    std::string ignored;  // a picture that cannot be written is no failure of the test
    korvex::WritePng(options.present_test, shown.data(), out_width, out_height, out_width, ignored);
    return 0;
}

}  // namespace

int RunHeadless(Runner& runner) {
    const Options& options = runner.options;
    const bool dumping = options.headless && !options.audio_dump.empty();
    AudioDump dump;
    while (!runner.Over()) {
        // Stopped with no key left to go on: no frame could ever run again.
        if (runner.Idle()) break;
        if (!runner.Tick()) continue;
        if (dumping) dump.Append(runner.machine->samples);
        runner.machine->samples.clear();
    }
    const int result = options.present_test.empty() ? 0 : WritePresentTest(runner);
    std::string message;
    if (dumping && !dump.Write(options.audio_dump, &message)) std::fprintf(stderr, "%s\n", message.c_str());
    return result;
}

}  // namespace port
