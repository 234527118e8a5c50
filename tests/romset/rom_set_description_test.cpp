/*
 * Tests ParseFileList and RomSetDescription. ParseFileList splits whitespace-separated words into
 * names and hexadecimal CRC32s. RomSetDescription parses four such lists plus the set and parent
 * names, and reads an optional "@hex" lead at the very start of the graphics list.
 */
#include <gtest/gtest.h>

#include "board/romset/rom_set_description.h"

using korvex::ParseFileList;
using korvex::RomFile;
using korvex::RomSetDescription;

namespace {

struct ListCase {
    const char* text;
    std::vector<RomFile> files;
};

}  // namespace

namespace korvex {
// Lets gtest print RomFile values in failure messages as name:hexcrc.
void PrintTo(const RomFile& f, std::ostream* os) { *os << f.name << ":" << std::hex << f.crc32; }
}  // namespace korvex

TEST(ParseFileList, ReadsWordsAsNamesAndHexadecimalCrcs) {
    // A word without a colon gets CRC 0. After the first colon the text is read as hex, with an
    // optional 0x or 0X, stopping at the first non-hex character. More than eight digits keep only
    // the low 32 bits.
    const ListCase cases[] = {
        {"", {}},
        {" \t\r\n ", {}},
        {"a.bin:1234abcd", {{"a.bin", 0x1234ABCD}}},
        {"  a:0x10\tb:FFFFFFFF\r\nc:0X2  ", {{"a", 0x10}, {"b", 0xFFFFFFFF}, {"c", 2}}},
        {"loose", {{"loose", 0}}},
        {"a:12zz34", {{"a", 0x12}}},     // digits as far as they go
        {"a:zz", {{"a", 0}}},            // no digits at all
        {"a:", {{"a", 0}}},
        {"a:0x", {{"a", 0}}},
        {"a:123456789", {{"a", 0x23456789}}},  // low 32 bits kept
        {"dir/a:b:7", {{"dir/a", 0xB}}},       // split at the first colon
        {":5", {{"", 5}}},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(ParseFileList(c.text), c.files) << "text: \"" << c.text << "\"";
    }
}

TEST(RomSetDescription, FillsListsNamesAndGraphicsLead) {
    // "q2" has no CRC and so gets 0.
    RomSetDescription plain("p1:1 p2:2", "g1:3 g2:4 g3:5 g4:6", "s1:7", "q1:8 q2", "vtrl", "parent");
    EXPECT_EQ(plain.program_files, (std::vector<RomFile>{{"p1", 1}, {"p2", 2}}));
    EXPECT_EQ(plain.graphics_files.size(), 4u);
    EXPECT_EQ(plain.sound_files, (std::vector<RomFile>{{"s1", 7}}));
    EXPECT_EQ(plain.sample_files, (std::vector<RomFile>{{"q1", 8}, {"q2", 0}}));
    EXPECT_EQ(plain.set_name, "vtrl");
    EXPECT_EQ(plain.parent_set_name, "parent");
    EXPECT_EQ(plain.graphics_lead, 0u);

    struct LeadCase {
        const char* graphics;
        uint64_t lead;
        std::vector<RomFile> files;
    };
    // A lead is read only when '@' is the very first character; after a leading space "@10" is an
    // ordinary file name with CRC 0. "@" alone gives lead 0 and no files.
    const LeadCase leads[] = {
        {"@200000 g1:3 g2:4", 0x200000, {{"g1", 3}, {"g2", 4}}},
        {"@0x80\ng1:3", 0x80, {{"g1", 3}}},
        {"@", 0, {}},
        {"@10g1:3", 0x10, {{"g1", 3}}},  // the list starts right after the number
        {" @10 g1:3", 0, {{"@10", 0}, {"g1", 3}}},
    };
    for (const LeadCase& c : leads) {
        RomSetDescription d("", c.graphics, "", "", "", "");
        EXPECT_EQ(d.graphics_lead, c.lead) << c.graphics;
        EXPECT_EQ(d.graphics_files, c.files) << c.graphics;
    }
}
