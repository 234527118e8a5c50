#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/schedule_timing.h"

namespace port {

// Every command-line option of the game program, with its default.
struct Options {
    std::string rom = "rom";
    std::string eeprom;
    std::string cpu;    // native, blocks, interp or check; empty until the game opens
    std::string sound;  // driver, z80 or check; empty until the game opens
    uint64_t sound_test_seed = 0;  // 0: no sound test
    uint32_t sound_test_interval = 30;
    int32_t scale = 0;
    bool fullscreen = false;
    bool mute = false;
    bool unthrottled = false;
    bool headless = false;
    uint64_t frames = 0;  // 0: no limit
    uint64_t shot_every = 0;
    std::string shot_prefix;
    std::string hash_log;
    bool hash_picture = false;
    bool hash_game = false;
    std::string renderer;
    std::string present_test;
    int32_t present_width = 0;
    int32_t present_height = 0;
    int32_t cpu_speed = 1;
    std::string movie;
    std::string record;
    bool auto_input = false;
    uint64_t auto_seed = 0;
    uint64_t auto_from = 0;
    int32_t auto_players = 2;
    uint64_t test_switch_from = 0;
    uint64_t test_switch_to = 0;
    std::string record_entries;
    std::string state_save;
    std::string state_load;
    std::string features;
    std::string settings;
    std::string poke;
    std::string dump_ram;
    bool check_rewrites = false;
    bool no_rewrites = false;
    std::string trace;
    uint32_t watch_low = 1;  // an empty range until --watch
    uint32_t watch_high = 0;
    std::string keys;
    bool stats = false;
    std::string audio_dump;
    std::string menu;
};

enum class ParseResult {
    Run,           // every argument was an option
    ListFeatures,  // --list-features was met: list and end, reading nothing after it
    Usage,         // an argument that is no option: print the usage text, exit code 2
};

// Reads the arguments after the program name into `options`, in order; a later option
// replaces an earlier one. A value option at the end takes the empty text.
ParseResult ParseOptions(int argc, const char* const* argv, Options& options);

void PrintUsage(std::FILE* out);

// The largest window: 42 times 224 lines is 16,128 pixels wide with square pixels, near the
// most a GPU surface holds a side; the window is also kept within the display (windowed run).
inline constexpr int32_t kLargestScale = 42;
// The 68000 at most this many times as fast as the board's, the fastest the board runs it at:
// its 64-bit cycle count then lasts for decades of frames.
inline constexpr int32_t kFastestCpu = korvex::kFastestSpeed;

// A number option and the largest value the program can use; smaller ones mean what the
// option says (0 and below: the default).
struct OptionBound {
    const char* word;
    int32_t Options::*field;
    int32_t largest;
    const char* reason;
};
inline constexpr OptionBound kOptionBounds[] = {
    {"--scale", &Options::scale, kLargestScale, "no display holds a larger window"},
    {"--cpu-speed", &Options::cpu_speed, kFastestCpu, "the 68000's cycle count would run out"},
};

// False with a message naming the option when a number is beyond what the program can use.
bool CheckOptionValues(const Options& options, std::string& message);

}  // namespace port
