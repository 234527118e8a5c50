/*
 * Tests the entries file of addresses. MergeEntriesFile adds recorded addresses to the file and
 * reports the counts on stderr, and ParseAddressList reads the file's text into addresses or an
 * error naming a line. The helpers read and write whole files and capture what one merge prints.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "translated/entries/entries_file.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Returns only the merge's stderr output, whose line gives the new count and the total in the
// file.
std::string CaptureMerge(const std::string& path, const std::vector<uint32_t>& recorded, int digits) {
    testing::internal::CaptureStderr();
    korvex::MergeEntriesFile(path, recorded, digits);
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(EntriesFile, MergesAscendingAndRewritesOnlyWhenSomethingIsNew) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/entries";
    const std::string header = "# Places the game's code was seen to reach in ways the translator cannot follow\n";

    // Even with nothing recorded, a missing file is created holding just the header.
    EXPECT_EQ(CaptureMerge(path, {}, 6), "entries: 0 new (0 in " + path + ")\n");
    EXPECT_EQ(ReadFile(path), header);
    // The repeated 0x1A2 counts once, and the file lists the addresses ascending, zero-padded to
    // six digits.
    EXPECT_EQ(CaptureMerge(path, {0x1A2, 0x40, 0x1A2}, 6), "entries: 2 new (2 in " + path + ")\n");
    EXPECT_EQ(ReadFile(path), header + "000040\n0001A2\n");

    WriteFile(path, "# mine\n\n1a2\n00ABCDEF\n");  // comments and blank lines carry nothing
    // "1a2" parses as 0x1A2, so nothing is new: the merge prints nothing and leaves the file
    // untouched, comments included.
    EXPECT_EQ(CaptureMerge(path, {0x1A2}, 6), "");
    EXPECT_EQ(ReadFile(path), "# mine\n\n1a2\n00ABCDEF\n");
    // Something new makes the merge rewrite the file, which replaces the user's comment with the
    // header. The digit count is a minimum width: 0x5 becomes 0005, while ABCDEF keeps all six
    // digits.
    EXPECT_EQ(CaptureMerge(path, {0x5}, 4), "entries: 1 new (3 in " + path + ")\n");
    EXPECT_EQ(ReadFile(path), header + "0005\n01A2\nABCDEF\n");

    const std::string unwritable = path + "/entries";  // inside a file: cannot be written
    // A path below a regular file can't be written. The report line still appears with the counts,
    // and no output file is checked.
    EXPECT_EQ(CaptureMerge(unwritable, {1}, 4), "entries: 1 new (1 in " + unwritable + ")\n");
}

TEST(EntriesFile, LeavesAFileThatIsNoListOfAddressesAlone) {
    testfiles::TempFolder folder;
    const std::string path = folder.Path() + "/not_entries";
    WriteFile(path, "0001A2\nsome notes\n");
    std::string said = CaptureMerge(path, {0x40}, 6);
    EXPECT_NE(said.find("line 2 is not a hexadecimal address"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(path), "0001A2\nsome notes\n");
}

TEST(EntriesFile, ParsesAddressesAroundBlanksCommentsAndCarriageReturns) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint32_t> addresses;
    } cases[] = {
        {"# header\r\n0001A2\r\n\r\n  40 \n", true, {0x1A2, 0x40}},
        {"  # indented comment\nFFFFFFFF\n", true, {0xFFFFFFFF}},
        {"", true, {}},
        {"1A2G\n", false, {}},
        {"100000000\n", false, {}},  // more than 32 bits
        {"0x1A2\n", false, {}},
    };
    // For failing texts only the error is checked, and it has to name a line. The addresses are
    // not compared.
    for (const Case& c : cases) {
        std::vector<uint32_t> addresses;
        std::string error;
        EXPECT_EQ(korvex::ParseAddressList(c.text, addresses, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(addresses, c.addresses) << c.text;
        } else {
            EXPECT_NE(error.find("line "), std::string::npos) << error;
        }
    }
}
