// The --keys text: entries TICK:KEY in the order written, and where the walk ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/key_entries.h"

namespace {

std::string Walk(const std::string& text) {
    std::string seen;
    port::ForEachKeyEntry(text, [&](const port::KeyEntry& e) {
        seen += std::to_string(e.tick) + (e.letter ? std::string(1, e.letter) : "") + "[" + e.argument + "] ";
    });
    return seen;
}

TEST(KeyEntries, WalkTheTextInOrder) {
    const struct {
        std::string text;
        std::string seen;
    } cases[] = {
        {"0:p,3:o,5:o", "0p[] 3o[] 5o[] "},
        {"2:k12,2:cnext_round,4:frun_ahead=2", "2k[12] 2c[next_round] 4f[run_ahead=2] "},
        {"1:p,", "1p[] "},
        {"1:", "1[] "},
        {"7:p,nothing", "7p[] "},          // no ':' after the comma ends the walk
        {"7:p,x:y,8:o", "7p[] 0y[] 8o[] "},  // no number reads as tick 0
        {"3:=,3:-", "3=[] 3-[] "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.text), c.seen) << c.text;
}

TEST(KeyEntries, EntriesFromATick) {
    EXPECT_TRUE(port::KeyEntriesFrom("0:p,3:o", 3));
    EXPECT_FALSE(port::KeyEntriesFrom("0:p,3:o", 4));
    EXPECT_FALSE(port::KeyEntriesFrom("9:", 0));  // an entry with no key does nothing
    EXPECT_FALSE(port::KeyEntriesFrom("", 0));
}

}  // namespace
