/*
 * Turns the command line into Options through a table of option words. A switch row sets its bool
 * member through a member pointer. A value row takes the next argument and hands it to a setter
 * that parses it into one or more fields. ParseOptions walks the arguments once, so a later option
 * overwrites an earlier one, and it stops at the first unknown word or at --list-features.
 * CheckOptionValues then compares the int fields named in kOptionBounds against their limits.
 */
#include "frontend/options.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "menu/ini/number_text.h"

namespace port {

namespace {

// Numbers too large for their field read as its largest value rather than wrapping round.
uint64_t U64(const char* text) { return std::strtoull(text, nullptr, 10); }
// strtoul gives ULONG_MAX on overflow, and the clamp turns that into UINT32_MAX, so "5000000000"
// reads as 4294967295. Text with no leading digits reads as 0.
uint32_t U32(const char* text, int base = 10) {
    return uint32_t(std::min<unsigned long>(std::strtoul(text, nullptr, base), UINT32_MAX));
}
int32_t I32(const char* text) { return ornast::read_int(text); }

// The text after the first `mark`, or null when there is none.
const char* After(const char* text, char mark) {
    // Only the first mark counts, so in "1:2:3" the text after ':' is "2:3".
    const char* found = std::strchr(text, mark);
    return found ? found + 1 : nullptr;
}

// The form is "seed[:interval]". strtoull stops at ':', so "7:0" gives seed 7, and its interval of
// 0 becomes 1. Without a colon the interval keeps its default.
void SoundTest(Options& o, const char* v) {
    o.sound_test_seed = U64(v);
    if (const char* n = After(v, ':')) {
        o.sound_test_interval = U32(n);
        if (o.sound_test_interval == 0) o.sound_test_interval = 1;
    }
}

// The form is "count[:prefix]". With no colon the prefix is "shot_", while "100:" gives an empty
// prefix.
void ShotEvery(Options& o, const char* v) {
    o.shot_every = U64(v);
    const char* prefix = After(v, ':');
    o.shot_prefix = prefix ? prefix : "shot_";
}

// The form is "width" or "widthxheight". With no 'x' the height is 0.
void PresentSize(Options& o, const char* v) {
    o.present_width = I32(v);
    const char* height = After(v, 'x');
    o.present_height = height ? I32(height) : 0;
}

// The form is "seed[:from[:players]]". The players part is looked for only after the from part, so
// "9:300" gives seed 9, from 300 and 2 players, and "5::1" gives from 0 and 1 player.
void Auto(Options& o, const char* v) {
    o.auto_input = true;
    o.auto_seed = U64(v);
    const char* from = After(v, ':');
    o.auto_from = from ? U64(from) : 0;
    const char* players = from ? After(from, ':') : nullptr;
    o.auto_players = players ? I32(players) : 2;
}

// The form is "from[:to]". Without a to part, the largest uint64_t leaves the range open-ended.
void TestSwitch(Options& o, const char* v) {
    o.test_switch_from = U64(v);
    const char* to = After(v, ':');
    o.test_switch_to = to ? U64(to) : std::numeric_limits<uint64_t>::max();
}

// Hexadecimal "low[-high]". A single address such as "ff00" makes low and high equal. "ff00-ff0f"
// covers sixteen addresses.
void Watch(Options& o, const char* v) {
    o.watch_low = U32(v, 16);
    const char* high = After(v, '-');
    o.watch_high = high ? U32(high, 16) : o.watch_low;
    o.cpu = "blocks";  // the interpreter reports the writes; a later --cpu wins
}

// One option word: a switch sets its flag; a value option hands its value to `set`.
struct OptionRow {
    const char* word;
    // In every row exactly one of flag and set is non-null. ParseOptions tests flag first.
    bool Options::*flag;
    void (*set)(Options&, const char*);
};

// One instantiation per string member; each copies the value text into its field.
template <std::string Options::*field>
void Text(Options& o, const char* v) { o.*field = v; }

constexpr OptionRow kOptions[] = {
    {"--rom", nullptr, Text<&Options::rom>},
    {"--eeprom", nullptr, Text<&Options::eeprom>},
    {"--cpu", nullptr, Text<&Options::cpu>},
    {"--sound", nullptr, Text<&Options::sound>},
    {"--sound-test", nullptr, SoundTest},
    {"--scale", nullptr, [](Options& o, const char* v) { o.scale = I32(v); }},
    {"--fullscreen", &Options::fullscreen, nullptr},
    {"--mute", &Options::mute, nullptr},
    {"--unthrottled", &Options::unthrottled, nullptr},
    {"--headless", &Options::headless, nullptr},
    {"--frames", nullptr, [](Options& o, const char* v) { o.frames = U64(v); }},
    {"--shot-every", nullptr, ShotEvery},
    {"--hash-log", nullptr, Text<&Options::hash_log>},
    {"--hash-picture", &Options::hash_picture, nullptr},
    {"--hash-game", &Options::hash_game, nullptr},
    {"--renderer", nullptr, Text<&Options::renderer>},
    {"--present-test", nullptr, Text<&Options::present_test>},
    {"--present-size", nullptr, PresentSize},
    {"--cpu-speed", nullptr, [](Options& o, const char* v) { o.cpu_speed = I32(v); }},
    {"--movie", nullptr, Text<&Options::movie>},
    {"--record", nullptr, Text<&Options::record>},
    {"--auto", nullptr, Auto},
    {"--test-switch", nullptr, TestSwitch},
    {"--record-entries", nullptr, Text<&Options::record_entries>},
    {"--state-save", nullptr, Text<&Options::state_save>},
    {"--state-load", nullptr, Text<&Options::state_load>},
    {"--features", nullptr, Text<&Options::features>},
    {"--settings", nullptr, Text<&Options::settings>},
    {"--poke", nullptr, Text<&Options::poke>},
    {"--dump-ram", nullptr, Text<&Options::dump_ram>},
    {"--check-rewrites", &Options::check_rewrites, nullptr},
    {"--no-rewrites", &Options::no_rewrites, nullptr},
    {"--trace", nullptr, Text<&Options::trace>},
    {"--watch", nullptr, Watch},
    {"--keys", nullptr, Text<&Options::keys>},
    {"--stats", &Options::stats, nullptr},
    {"--audio-dump", nullptr, Text<&Options::audio_dump>},
    {"--menu", nullptr, Text<&Options::menu>},
};

// A linear strcmp search over the table. It returns null for a word that is not an option, and
// ParseOptions turns that into Usage.
const OptionRow* FindOption(const char* word) {
    for (const OptionRow& row : kOptions)
        if (std::strcmp(row.word, word) == 0) return &row;
    return nullptr;
}

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        // --list-features is not in kOptions, so it is tested before the lookup. An unknown word
        // before it still gives Usage.
        if (std::strcmp(argv[i], "--list-features") == 0) return ParseResult::ListFeatures;
        const OptionRow* row = FindOption(argv[i]);
        if (row == nullptr) return ParseResult::Usage;
        if (row->flag != nullptr) {
            options.*(row->flag) = true;
            continue;
        }
        // The next argument is taken even when it looks like an option: "--rom --mute" sets rom to
        // "--mute" and does not set mute.
        const char* value = i + 1 < argc ? argv[++i] : "";
        row->set(options, value);
    }
    return ParseResult::Run;
}

// Only the upper bound is checked; zero and negative values pass. The first field over its limit
// gives a message such as "--scale 50: 42 at most (no display holds a larger window)".
bool CheckOptionValues(const Options& options, std::string& message) {
    for (const OptionBound& bound : kOptionBounds) {
        const int32_t value = options.*(bound.field);
        if (value <= bound.largest) continue;
        message = std::string(bound.word) + " " + std::to_string(value) + ": " + std::to_string(bound.largest) +
                  " at most (" + bound.reason + ")";
        return false;
    }
    return true;
}

}  // namespace port
