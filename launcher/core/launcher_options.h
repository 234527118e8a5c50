#pragma once
#include <string>

// What vtrl-launcher was asked to do on its command line.
struct LauncherOptions {
    std::string screenshot_prefix;  // empty: no screenshots
    int width = 980;                // window size in logical pixels
    int height = 660;
    std::string press_script;
    bool press = false;  // --press was given a value, even an empty one
    bool play = false;   // start the game without a window
};

inline constexpr int kDefaultWindowWidth = 980;
inline constexpr int kDefaultWindowHeight = 660;
inline constexpr int kMinimumWindowWidth = 320;
inline constexpr int kMinimumWindowHeight = 240;
// Beyond any display; the window is also kept within the one it opens on.
inline constexpr int kMaximumWindowSide = 16384;

// Words are compared exactly; unknown ones are skipped without a message.
LauncherOptions read_launcher_options(int argc, const char* const* argv);

// "WxH" with W >= 320, H >= 240 and neither above 16384 sets the size; anything else gives 980 x 660.
void parse_window_size(const std::string& text, LauncherOptions& options);
