/*
 * Tests ZipArchive::ReadZipDirectory on archives made by BuildZip. It checks each entry's fields
 * from a clean three-member zip, and how many entries survive when the end record, count,
 * signatures, directory size or offset are spoilt. Inputs that are no zip must fail while still
 * recording the path and leaving no entries.
 */
#include <gtest/gtest.h>

#include "board/romset/zip_archive.h"
#include "common/temp_folder.h"
#include "romset/support/zip_writer.h"

using korvex::ZipArchive;
using namespace ziptest;
using testfiles::TempFolder;

namespace {

// A stored 11-byte member, a deflated member of 300 equal bytes under a nested name, and a stored
// 1-byte member.
ZipLayout ThreeMembers() {
    ZipLayout layout;
    layout.members = {{.name = "top.bin", .data = Bytes("stored data")},
                      {.name = "sub/dir/packed.bin", .data = std::vector<uint8_t>(300, 0x5A), .method = 8},
                      {.name = "last", .data = Bytes("x")}};
    return layout;
}

}  // namespace

TEST(ReadZipDirectory, ReadsEveryEntryAsStored) {
    TempFolder dir;
    ZipLayout layout = ThreeMembers();
    std::vector<uint8_t> zip = BuildZip(layout);
    std::string path = dir.Write("set.zip", zip);

    ZipArchive archive;
    ASSERT_TRUE(archive.ReadZipDirectory(path));
    EXPECT_EQ(archive.path, path);
    ASSERT_EQ(archive.entries.size(), 3u);
    const auto& packed = archive.entries[1];
    EXPECT_EQ(packed.name, "sub/dir/packed.bin");
    EXPECT_EQ(packed.method, 8);
    EXPECT_EQ(packed.crc32, Crc32(layout.members[1].data));
    EXPECT_EQ(packed.compressed_size, Deflate(layout.members[1].data).size());
    EXPECT_EQ(packed.uncompressed_size, 300u);
    // Each local header: 30 bytes, name, 3 extra bytes, data.
    EXPECT_EQ(archive.entries[0].local_header_offset, 0u);
    // 30 + 7 for "top.bin" + 3 + 11 for "stored data" gives 51.
    EXPECT_EQ(packed.local_header_offset, 30u + 7 + 3 + 11);
    EXPECT_EQ(archive.entries[2].name, "last");
    EXPECT_EQ(archive.entries[2].method, 0);
}

TEST(ReadZipDirectory, OpensOrRefusesDamagedArchives) {
    struct Case {
        const char* what;
        ZipLayout layout;
        bool opens;
        size_t entries;
    };
    ZipLayout trailing_ok = ThreeMembers();
    // The 22-byte end record plus 65,536 trailing bytes; the 65,537 below put it one byte out of
    // reach.
    trailing_ok.after_archive.assign(65536, 0);  // end record exactly 65,558 bytes from the end
    ZipLayout trailing_far = ThreeMembers();
    trailing_far.after_archive.assign(65537, 0);
    ZipLayout cut_walk = ThreeMembers();
    // Spoils the second record, so only the first is read.
    cut_walk.bad_record_signature = 1;
    ZipLayout fewer = ThreeMembers();
    fewer.entry_count = 2;
    ZipLayout zero_count = ThreeMembers();
    zero_count.entry_count = 0;
    ZipLayout short_directory = ThreeMembers();
    // The first record is 46 fixed bytes, its 7-byte name and 3 bytes; only 5 bytes of the second
    // record's 18-byte name fall inside the size.
    short_directory.directory_size = 46 + 7 + 3 + 46 + 5;  // second record's name runs past the end
    ZipLayout far_directory = ThreeMembers();
    // Far past the end of a file of a few hundred bytes.
    far_directory.directory_offset = 0xFFFFFF00;

    Case cases[] = {
        {"no entries", ZipLayout{}, true, 0},
        {"data after the archive within reach", trailing_ok, true, 3},
        {"data after the archive out of reach", trailing_far, false, 0},
        {"walk cut by a bad signature", cut_walk, true, 1},
        {"entry count smaller than the records", fewer, true, 2},
        {"entry count 0 with records", zero_count, true, 0},
        {"record name past the directory end", short_directory, true, 1},
        {"directory beyond the file", far_directory, false, 0},
    };
    TempFolder dir;
    for (Case& c : cases) {
        ZipArchive archive;
        // Each case rewrites case.zip in the one folder.
        EXPECT_EQ(archive.ReadZipDirectory(dir.Write("case.zip", BuildZip(c.layout))), c.opens) << c.what;
        EXPECT_EQ(archive.entries.size(), c.entries) << c.what;
    }
}

TEST(ReadZipDirectory, RefusesWhatIsNoZip) {
    TempFolder dir;
    std::vector<uint8_t> zip = BuildZip(ThreeMembers());
    // Dropping the last 22 bytes removes the end record, which has no comment.
    std::vector<uint8_t> no_end(zip.begin(), zip.end() - 22);
    const std::pair<const char*, std::string> cases[] = {
        {"missing file", dir.Path() + "/absent.zip"},
        {"empty file", dir.Write("empty.zip", {})},
        {"text", dir.Write("text.zip", Bytes("just some text, no archive at all"))},
        {"end record cut off", dir.Write("cut.zip", no_end)},
        {"a folder", dir.Path()},
    };
    for (const auto& [what, path] : cases) {
        ZipArchive archive;
        EXPECT_FALSE(archive.ReadZipDirectory(path)) << what;
        // The path is kept even when reading fails.
        EXPECT_EQ(archive.path, path) << what;
        EXPECT_TRUE(archive.entries.empty()) << what;
    }
}
