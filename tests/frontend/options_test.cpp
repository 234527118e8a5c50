// The command line: option words, how values are read, and what ends the reading.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frontend/options.h"

namespace {

using port::Options;
using port::ParseResult;

// argv[0] is a program name. The pointers stay valid for the call because `words` is a local copy
// that outlives it.
ParseResult Parse(std::vector<std::string> words, Options& options) {
    words.insert(words.begin(), "vtrl_app");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    return port::ParseOptions(int(argv.size()), argv.data(), options);
}

struct Case {
    std::vector<std::string> words;
    std::function<void(const Options&)> check;
};

TEST(Options, ValuesAreReadAsEachOptionSays) {
    const Case cases[] = {
        {{}, [](const Options& o) {
             // With no words: rom "rom", cpu_speed 1, interval 30, and a watch range whose low end
             // lies above its high end.
             EXPECT_EQ(o.rom, "rom");
             EXPECT_EQ(o.cpu_speed, 1);
             EXPECT_EQ(o.sound_test_interval, 30u);
             EXPECT_GT(o.watch_low, o.watch_high);
         }},
        {{"--rom"}, [](const Options& o) { EXPECT_EQ(o.rom, ""); }},
        {{"--rom", "a", "--rom", "b"}, [](const Options& o) { EXPECT_EQ(o.rom, "b"); }},
        {{"--rom", "--headless"}, [](const Options& o) {
             // An option's value is the next word even when it looks like an option, so --headless
             // is taken as the rom and not set.
             EXPECT_EQ(o.rom, "--headless");
             EXPECT_FALSE(o.headless);
         }},
        {{"--headless", "--stats", "--mute"}, [](const Options& o) {
             EXPECT_TRUE(o.headless && o.stats && o.mute);
             EXPECT_FALSE(o.fullscreen);
         }},
        {{"--watch", "2000"}, [](const Options& o) {
             // --watch reads hex: "2000" is 0x2000, and one value sets both ends. The cpu stays
             // "blocks".
             EXPECT_EQ(o.watch_low, 0x2000u);
             EXPECT_EQ(o.watch_high, 0x2000u);
             EXPECT_EQ(o.cpu, "blocks");
         }},
        {{"--watch", "ff0020-ff0023", "--cpu", "native"}, [](const Options& o) {
             EXPECT_EQ(o.watch_low, 0xFF0020u);
             EXPECT_EQ(o.watch_high, 0xFF0023u);
             EXPECT_EQ(o.cpu, "native");
         }},
        {{"--auto", "7"}, [](const Options& o) {
             // --auto is seed[:from[:players]], with from 0 and players 2 when left out.
             EXPECT_TRUE(o.auto_input);
             EXPECT_EQ(o.auto_seed, 7u);
             EXPECT_EQ(o.auto_from, 0u);
             EXPECT_EQ(o.auto_players, 2);
         }},
        {{"--auto", "7:100:1"}, [](const Options& o) {
             EXPECT_EQ(o.auto_from, 100u);
             EXPECT_EQ(o.auto_players, 1);
         }},
        {{"--present-size", "640"}, [](const Options& o) {
             EXPECT_EQ(o.present_width, 640);
             EXPECT_EQ(o.present_height, 0);
         }},
        {{"--present-size", "640x480"}, [](const Options& o) { EXPECT_EQ(o.present_height, 480); }},
        {{"--sound-test", "18446744073709551615"}, [](const Options& o) {
             // The seed takes the full 64-bit range; the interval keeps its default of 30.
             EXPECT_EQ(o.sound_test_seed, std::numeric_limits<uint64_t>::max());
             EXPECT_EQ(o.sound_test_interval, 30u);
         }},
        {{"--sound-test", "12:0"}, [](const Options& o) {
             // An interval of 0 is raised to 1.
             EXPECT_EQ(o.sound_test_seed, 12u);
             EXPECT_EQ(o.sound_test_interval, 1u);
         }},
        {{"--shot-every", "100"}, [](const Options& o) {
             EXPECT_EQ(o.shot_every, 100u);
             EXPECT_EQ(o.shot_prefix, "shot_");
         }},
        {{"--shot-every", "50:out/s_"}, [](const Options& o) { EXPECT_EQ(o.shot_prefix, "out/s_"); }},
        {{"--test-switch", "5"}, [](const Options& o) {
             EXPECT_EQ(o.test_switch_from, 5u);
             // A test switch with no end runs to the largest 64-bit value.
             EXPECT_EQ(o.test_switch_to, std::numeric_limits<uint64_t>::max());
         }},
        {{"--test-switch", "5:9"}, [](const Options& o) { EXPECT_EQ(o.test_switch_to, 9u); }},
        // Too large for the field: its largest value, never wrapped round to a small one.
        {{"--scale", "4294967297", "--cpu-speed", "-4294967297", "--sound-test", "1:4294967296", "--watch",
          "100000000"},
         [](const Options& o) {
             // 4294967297 is 2^32 + 1, so a narrower field would wrap it to 1; here it clamps to
             // int32 max. In the same way -4294967297 gives int32 min, 4294967296 gives uint32
             // max, and hex 100000000 gives uint32 max.
             EXPECT_EQ(o.scale, std::numeric_limits<int32_t>::max());
             EXPECT_EQ(o.cpu_speed, std::numeric_limits<int32_t>::min());
             EXPECT_EQ(o.sound_test_interval, std::numeric_limits<uint32_t>::max());
             EXPECT_EQ(o.watch_low, std::numeric_limits<uint32_t>::max());
         }},
        {{"--frames", " 12x", "--cpu-speed", "-3", "--scale", "two"}, [](const Options& o) {
             // A leading space and trailing junk are accepted, so " 12x" is 12, and a value with
             // no digits, "two", is 0.
             EXPECT_EQ(o.frames, 12u);
             EXPECT_EQ(o.cpu_speed, -3);
             EXPECT_EQ(o.scale, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        Options options;
        // None of these words stops the run; each check then sees the filled options.
        EXPECT_EQ(Parse(c.words, options), ParseResult::Run);
        c.check(options);
    }
}

TEST(Options, ListFeaturesActsWhereItIsMet) {
    Options options;
    // --list-features returns as soon as it is read, before the unknown --nope; in the other order
    // --nope is met first and gives Usage. A bare word and a single-dash option also give Usage.
    EXPECT_EQ(Parse({"--list-features", "--nope"}, options), ParseResult::ListFeatures);
    EXPECT_EQ(Parse({"--nope", "--list-features"}, options), ParseResult::Usage);
    EXPECT_EQ(Parse({"--headless", "rom"}, options), ParseResult::Usage);
    EXPECT_EQ(Parse({"-headless"}, options), ParseResult::Usage);
}

}  // namespace
