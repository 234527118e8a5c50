#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/decoded_graphics.h"
#include "board/video_pens.h"

namespace {

using korvex::DecodedGraphics;
using korvex::video_pens::DecodeGroup;

// Every whole group decoded matches the bytes as they are now.
void ExpectDecoded(const DecodedGraphics& decoded, const std::vector<uint8_t>& region, const char* what) {
    for (size_t start = 0; start + 4 <= region.size(); start += 4) {
        ASSERT_EQ(*decoded.Groups(start), DecodeGroup(region.data() + start)) << what << " at " << start;
    }
}

// Writes reported anywhere in a group, up to a region end that cuts a group short, are decoded
// again; a report reaching past the end is cut there.
TEST(DecodedGraphics, ReportedWritesAreDecodedAgain) {
    std::mt19937 random(5);
    std::vector<uint8_t> region(1027);  // 256 whole groups and 3 bytes
    for (uint8_t& byte : region) byte = uint8_t(random());
    DecodedGraphics decoded;
    decoded.Attach(region.data(), region.size());
    ExpectDecoded(decoded, region, "attached");

    struct Case {
        const char* name;
        uint64_t start, length;
    };
    const Case cases[] = {
        {"first byte", 0, 1},      {"last byte of a group", 7, 1},   {"across two groups", 10, 4},
        {"last whole group", 1020, 4}, {"to the end", 1000, 27},     {"past the end", 1024, 100},
        {"all", 0, 1027},
    };
    for (const Case& c : cases) {
        for (uint64_t i = c.start; i < c.start + c.length && i < region.size(); ++i) region[i] = uint8_t(random());
        decoded.Changed(c.start, c.length);
        ExpectDecoded(decoded, region, c.name);
    }
}

}  // namespace
