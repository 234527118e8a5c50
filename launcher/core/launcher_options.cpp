/*
 * Reads the launcher's command line into LauncherOptions one word at a time; --screenshot, --size
 * and --press take the following word as their value.
 */
#include "launcher/core/launcher_options.h"

#include <cstdio>

void parse_window_size(const std::string& text, LauncherOptions& options) {
    int width = 0;
    int height = 0;
    // sscanf reads "1280x720" as 1280 and 720 and ignores anything after the height; "200x600"
    // fails the width minimum and resets both sides to 980 x 660.
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width >= kMinimumWindowWidth &&
        height >= kMinimumWindowHeight && width <= kMaximumWindowSide && height <= kMaximumWindowSide) {
        options.width = width;
        options.height = height;
    } else {
        options.width = kDefaultWindowWidth;
        options.height = kDefaultWindowHeight;
    }
}

LauncherOptions read_launcher_options(int argc, const char* const* argv) {
    LauncherOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // When --screenshot or --size is the last word, it has no value, matches no branch and is
        // skipped.
        const bool has_value = i + 1 < argc;
        if (word == "--screenshot" && has_value) {
            options.screenshot_prefix = argv[++i];
        } else if (word == "--size" && has_value) {
            parse_window_size(argv[++i], options);
        } else if (word == "--press") {
            if (!has_value) break;  // a trailing --press ends the reading
            options.press_script = argv[++i];
            // press is kept apart from press_script so that an empty value still counts as given.
            options.press = true;
        } else if (word == "--play") {
            options.play = true;
        }
    }
    return options;
}
