/*
 * Tests the tab-separated feature listing. format_feature_list writes one line per listed feature:
 * key, group, flags in decimal, title, help and, when there are choices, the choices joined by
 * '|'. The entry with flags 8 is left out. parse_feature_list reads such text back into
 * FeatureDesc records.
 */
#include <gtest/gtest.h>

#include "menu/ini/feature_list.h"

using ornast::FeatureDesc;
using ornast::format_feature_list;
using ornast::parse_feature_list;

namespace {

// 0x25 is written as 37. one's empty help still gets its tab, so its choice stays the sixth field.
const std::vector<FeatureDesc> kSample = {
    {"free_play", "Game", "Free play", "Start works without a coin.", 2, {}},
    {"hidden", "Game", "Hidden", "Never listed.", 8, {}},
    {"odd_flags", "Misc", "Odd", "Bits carried along.", 0x25, {}},
    {"run_ahead", "Game", "Run-ahead", "Sooner.", 0, {"Off", "1 frame", "2 frames"}},
    {"one", "Display", "One choice", "", 0, {"Only"}},
};

}  // namespace

TEST(FeatureList, FormatsTabSeparatedLinesAndSkipsUnstoredFeatures) {
    EXPECT_EQ(format_feature_list(kSample),
              "free_play\tGame\t2\tFree play\tStart works without a coin.\n"
              "odd_flags\tMisc\t37\tOdd\tBits carried along.\n"
              "run_ahead\tGame\t0\tRun-ahead\tSooner.\tOff|1 frame|2 frames\n"
              "one\tDisplay\t0\tOne choice\t\tOnly\n");
    EXPECT_EQ(format_feature_list({kSample[1], kSample[1]}), "");
    EXPECT_EQ(format_feature_list({}), "");
}

TEST(FeatureList, ParsingGivesBackWhatWasFormattedAlsoWithCrLf) {
    std::vector<FeatureDesc> listed = kSample;
    // The hidden entry is dropped because the listing leaves it out.
    listed.erase(listed.begin() + 1);
    std::string text = format_feature_list(listed);
    EXPECT_EQ(parse_feature_list(text), listed);

    std::string crlf;
    // Each LF becomes CRLF, and the parse must still give the same records.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(parse_feature_list(crlf), listed);

    text.pop_back();  // no LF after the last line
    EXPECT_EQ(parse_feature_list(text), listed);
}

TEST(FeatureList, ParsingSkipsShortLinesAndReadsOddFieldsLeniently) {
    struct Case {
        std::string line;
        size_t records;
        uint32_t flags;
        std::vector<std::string> choices;
    };
    // Lines with fewer than five fields give no record. Flags with no digits read 0, and leading
    // digits are kept, so 12abc gives 12. 4294967298 gives 2, which is 2^32 + 2 cut to 32 bits.
    // Choices are split at each bar and a last empty piece is dropped: | gives one empty choice,
    // and an empty sixth field gives none. Fields after the sixth are ignored.
    const Case cases[] = {
        {"k\tg\t2\tt", 0, 0, {}},
        {"", 0, 0, {}},
        {"plain text", 0, 0, {}},
        {"k\tg\tx\tt\th", 1, 0, {}},
        {"k\tg\t12abc\tt\th", 1, 12, {}},
        {"k\tg\t4294967298\tt\th", 1, 2, {}},
        {"k\tg\t0\tt\th\t", 1, 0, {}},
        {"k\tg\t0\tt\th\tOff||On|", 1, 0, {"Off", "", "On"}},
        {"k\tg\t0\tt\th\tA|B\tignored", 1, 0, {"A", "B"}},
        {"k\tg\t0\tt\th\t|", 1, 0, {""}},
        {"\t\t\t\t", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        std::vector<FeatureDesc> list = parse_feature_list(c.line + "\n");
        ASSERT_EQ(list.size(), c.records);
        if (c.records == 0) continue;
        EXPECT_EQ(list[0].flags, c.flags);
        EXPECT_EQ(list[0].choices, c.choices);
    }

    // A short line and an empty line between records are skipped without ending the parse.
    std::vector<FeatureDesc> list = parse_feature_list("a\tGame\t2\tA\tHelp a\nshort\n\nb\tCheats\t0\tB\tHelp b\n");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (FeatureDesc{"a", "Game", "A", "Help a", 2, {}}));
    EXPECT_EQ(list[1].key, "b");
    EXPECT_EQ(list[1].group, "Cheats");
}
