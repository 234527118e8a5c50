/*
 * Tests RomSources::FindSetFile, which looks for a wanted RomFile in its zip archives in order and
 * then in its folder. An entry matches by CRC32 whatever its name, or, when the wanted CRC is 0,
 * by the name after its last '/'. Once an entry matches, a failure to unpack it ends the search
 * with a message naming the entry and its zip. AddZip writes a built zip, reads its directory and
 * appends it to sources_.archives, so the order of AddZip calls is the search order. Find passes a
 * 1 MiB size bound unless given another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "board/romset/rom_sources.h"
#include "common/temp_folder.h"
#include "romset/support/zip_writer.h"

using korvex::RomFile;
using korvex::RomSources;
using korvex::ZipArchive;
using namespace ziptest;
using testfiles::TempFolder;

namespace {

const std::vector<uint8_t> kAlpha = Bytes("alpha contents, stored");
// 5000 copies of one byte, so deflate packs it into far fewer bytes.
const std::vector<uint8_t> kBeta(5000, 0xB7);  // compresses well
const std::vector<uint8_t> kGamma = Bytes("gamma lives in a folder of the zip");
const std::vector<uint8_t> kOther = Bytes("a different alpha");

class FindSetFile : public ::testing::Test {
protected:
    // Adds a zip built from `layout` to the sources' search order.
    std::string AddZip(const std::string& name, const ZipLayout& layout) {
        std::string path = dir_.Write(name, BuildZip(layout));
        ZipArchive archive;
        EXPECT_TRUE(archive.ReadZipDirectory(path)) << name;
        sources_.archives.push_back(archive);
        return path;
    }

    bool Find(const RomFile& wanted, uint64_t largest = 1 << 20) {
        return sources_.FindSetFile(wanted, largest, out_, error_);
    }

    TempFolder dir_;
    RomSources sources_;
    std::vector<uint8_t> out_;
    std::string error_;
};

}  // namespace

TEST_F(FindSetFile, FindsEntriesByCrcWhateverTheirNameAndByBaseNameWithoutCrc) {
    ZipLayout first;
    first.members = {{.name = "renamed.bin", .data = kAlpha},
                     {.name = "b.bin", .data = kBeta, .method = 8},
                     {.name = "deep/er/gamma.bin", .data = kGamma, .method = 8},
                     {.name = "Case.bin", .data = kAlpha}};
    ZipLayout second;
    second.members = {{.name = "dup-first.bin", .data = kOther}, {.name = "dup-second.bin", .data = kOther},
                      {.name = "sub/case.bin", .data = kOther}, {.name = "empty.bin", .method = 8}};
    AddZip("first.zip", first);
    AddZip("second.zip", second);

    struct Case {
        RomFile wanted;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {{"empty.bin", 0}, {}},                    // deflate of nothing, into a vector that has no room yet
        {{"alpha.bin", Crc32(kAlpha)}, kAlpha},   // stored under another name
        {{"b.bin", Crc32(kBeta)}, kBeta},          // deflate
        {{"gamma.bin", Crc32(kGamma)}, kGamma},    // in a folder of the zip
        {{"whatever", Crc32(kOther)}, kOther},     // only the second zip has it
        {{"gamma.bin", 0}, kGamma},                // by the name after the last '/'
        {{"case.bin", 0}, kOther},                 // letter case counts: not "Case.bin"
        {{"Case.bin", 0}, kAlpha},
    };
    // "untouched" shows that a success leaves error_ alone.
    for (const Case& c : cases) {
        error_ = "untouched";
        ASSERT_TRUE(Find(c.wanted)) << c.wanted.name << ": " << error_;
        EXPECT_EQ(out_, c.expected) << c.wanted.name;
        EXPECT_EQ(error_, "untouched");
    }
}

TEST_F(FindSetFile, TakesTheFirstOfDuplicateCrcsInSearchOrder) {
    // Same CRC32 stored for different data: the position of the match shows in the message.
    uint32_t crc = Crc32(kAlpha);
    ZipLayout first;
    first.members = {{.name = "plain.bin", .data = kGamma},
                     {.name = "one.bin", .data = kOther, .crc32 = crc},
                     {.name = "two.bin", .data = kAlpha}};
    ZipLayout second;
    second.members = {{.name = "three.bin", .data = kAlpha}};
    std::string path = AddZip("first.zip", first);
    AddZip("second.zip", second);
    // one.bin is the first entry whose stated CRC matches, so the search stops there. It fails
    // when the data does not match that CRC, without going on to two.bin or to the second zip.
    EXPECT_FALSE(Find({"alpha.bin", crc}));
    EXPECT_EQ(error_, "could not unpack one.bin from " + path);

    // With the first zip removed, three.bin in the second zip is the first match.
    sources_.archives.erase(sources_.archives.begin());
    ASSERT_TRUE(Find({"alpha.bin", crc})) << error_;
    EXPECT_EQ(out_, kAlpha);
}

TEST_F(FindSetFile, MatchedEntryThatWillNotUnpackFailsWithoutTryingElsewhere) {
    const uint32_t crc = Crc32(kBeta);
    struct Case {
        const char* what;
        ZipMember member;
    };
    const Case cases[] = {
        {"corrupt deflate", {.data = kBeta, .method = 8, .break_deflate = true}},
        {"deflate cut short", {.data = kBeta, .method = 8, .compressed_size = 10}},
        {"deflate longer than stated", {.data = kBeta, .method = 8, .uncompressed_size = 4999}},
        {"deflate shorter than stated", {.data = kBeta, .method = 8, .uncompressed_size = 5001}},
        {"stored sizes differ", {.data = kBeta, .uncompressed_size = 4000}},
        {"data past the file's end", {.data = kBeta, .compressed_size = 6000, .uncompressed_size = 6000}},
        {"data not what its CRC32 says", {.data = kBeta, .flip_first_byte = true}},
        {"unknown method", {.data = kBeta, .method = 12}},
        {"bad local header", {.data = kBeta, .bad_local_signature = true}},
        {"local header beyond the file", {.data = kBeta, .local_header_offset = 0xFFFFFFF0}},
    };
    // Each case starts from empty sources, so only this case's two zips and the folder are
    // searched.
    for (const Case& c : cases) {
        sources_ = RomSources{};
        ZipMember member = c.member;
        member.name = "folder/b.bin";
        ZipLayout broken;
        broken.members = {member};
        ZipLayout good;
        good.members = {{.name = "b.bin", .data = kBeta}};
        std::string path = AddZip("broken.zip", broken);
        AddZip("good.zip", good);
        // The good zip and the loose file both hold the right data, so the failure shows the
        // search stopped at the broken entry.
        sources_.folder = dir_.Path();
        dir_.Write("b.bin", kBeta);

        EXPECT_FALSE(Find({"b.bin", crc})) << c.what;
        EXPECT_EQ(error_, "could not unpack folder/b.bin from " + path) << c.what;
    }
}

TEST_F(FindSetFile, UnmatchedFilesComeFromTheFolderOrFail) {
    ZipLayout zip;
    zip.members = {{.name = "in-zip.bin", .data = kAlpha}};
    AddZip("set.zip", zip);
    // A 200-character name; its mismatch message is expected cut to its first 159 characters.
    const std::string long_name(200, 'n');
    dir_.Write("loose.bin", kGamma);
    dir_.Write(long_name, kGamma);
    dir_.Write("empty.bin", {});
    // A folder bearing the wanted name counts as a missing file.
    std::filesystem::create_directory(dir_.Path() + "/a-folder");

    struct Case {
        RomFile wanted;
        bool with_folder;
        bool found;
        std::string error;
    };
    const std::string d = dir_.Path();
    // With CRC 0 a loose file is taken unchecked, and in-zip.bin is found by name in the zip. With
    // no folder, a file the zip lacks gets the message that points to the parent's zip.
    const Case cases[] = {
        {{"loose.bin", Crc32(kGamma)}, true, true, ""},
        {{"loose.bin", 0}, true, true, ""},
        {{"empty.bin", 0}, true, true, ""},
        {{"in-zip.bin", 0}, true, true, ""},
        {{"gone.bin", 0x1234}, true, false, "missing file: " + d + "/gone.bin"},
        {{"a-folder", 0}, true, false, "missing file: " + d + "/a-folder"},
        {{"loose.bin", 0xABCDEF01}, true, false,
         "loose.bin is not the file this port is made from (CRC32 " + [] {
             // The expected CRC is written as eight lowercase hex digits, the form the message
             // uses.
             char hex[9];
             std::snprintf(hex, sizeof hex, "%08x", Crc32(kGamma));
             return std::string(hex);
         }() + ", expected abcdef01)"},
        {{"empty.bin", 0x0000BEEF}, true, false,
         "empty.bin is not the file this port is made from (CRC32 00000000, expected 0000beef)"},
        {{long_name, 1}, true, false,
         (long_name + " is not the file this port is made from (CRC32 ").substr(0, 159)},
        {{"loose.bin", Crc32(kGamma)}, false, false,
         "the set has no loose.bin (it may be in the parent set's zip, which should be beside this one)"},
    };
    for (const Case& c : cases) {
        // An empty folder string means no folder is searched.
        sources_.folder = c.with_folder ? d : "";
        error_ = "";
        EXPECT_EQ(Find(c.wanted), c.found) << c.wanted.name;
        EXPECT_EQ(error_, c.error) << c.wanted.name;
    }
}

TEST_F(FindSetFile, FilesLongerThanTheBoundAreRefusedByTheirSizes) {
    ZipLayout zip;
    zip.members = {{.name = "deep/b.bin", .data = kBeta, .method = 8}};
    const std::string path = AddZip("set.zip", zip);
    ZipLayout padded;  // the claimed packed bytes are all there, followed by the directory
    // A claimed packed size of 2 * 5000 + 1024 + 1 bytes, with the padding member making sure
    // those bytes exist in the file, is expected to fail against a 5000-byte bound.
    padded.members = {{.name = "wide.bin", .data = kBeta, .method = 8, .compressed_size = 2 * 5000 + 1024 + 1}};
    padded.members.push_back({.name = "padding.bin", .data = std::vector<uint8_t>(12000, 0x5A)});
    const std::string padded_path = AddZip("padded.zip", padded);
    const std::vector<uint8_t> loose(3000, 0x3C);
    dir_.Write("loose.bin", loose);
    sources_.folder = dir_.Path();

    const std::string too_long = "loose.bin is not the file this port is made from (3000 bytes, expected at most 2999)";
    struct Case {
        const char* what;
        RomFile wanted;
        uint64_t largest;
        std::string error;  // empty: found
    };
    // A deflated entry longer than the bound fails as an unpack failure. A loose file gets the
    // size message instead, even when its CRC is not checked.
    const Case cases[] = {
        {"entry as long as the bound", {"b.bin", Crc32(kBeta)}, 5000, ""},
        {"entry longer than the bound", {"b.bin", Crc32(kBeta)}, 4999, "could not unpack deep/b.bin from " + path},
        {"packed longer than deflate can take", {"wide.bin", 0}, 5000, "could not unpack wide.bin from " + padded_path},
        {"loose file as long as the bound", {"loose.bin", Crc32(loose)}, 3000, ""},
        {"loose file longer than the bound", {"loose.bin", Crc32(loose)}, 2999, too_long},
        {"unchecked loose file longer than the bound", {"loose.bin", 0}, 2999, too_long},
    };
    for (const Case& c : cases) {
        error_ = "";
        EXPECT_EQ(Find(c.wanted, c.largest), c.error.empty()) << c.what;
        EXPECT_EQ(error_, c.error) << c.what;
        if (c.error.empty()) {
            // Only the b.bin and loose.bin cases succeed, so out_ is compared with one of those
            // two.
            EXPECT_EQ(out_, c.wanted.name == "b.bin" ? kBeta : loose) << c.what;
        }
    }
}
