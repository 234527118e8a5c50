/*
 * Tests that reading a set's files keeps memory bounded. One test feeds crafted zips whose sizes
 * lie and checks that each lookup fails with the unpack error while no single allocation reaches 1
 * MiB. One checks that a file longer than the kept pieces is returned whole only when its CRC32
 * matches. One sets an allocation limit and checks that memory that cannot be had turns into the
 * set's error message. The replaced global new and delete below serve all three tests: each test
 * resets g_largest just before the step it measures, and the limit is set only around the load it
 * governs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "board/romset/checked_read.h"
#include "board/romset/load_rom_set.h"
#include "board/romset/rom_sources.h"
#include "common/temp_folder.h"
#include "romset/support/zip_writer.h"

// Sizes in a zip are outside input, and a set's file may be far longer than what it should be:
// this program records the largest allocation it makes, and refuses any larger than a limit
// while one is set.
namespace {
// Largest single request granted since the last reset; each test sets it to 0 just before the step
// it measures.
size_t g_largest = 0;
// Set only around LoadRomSet, so gtest's own allocations are not refused.
size_t g_limit = 0;  // 0: none
}

void* operator new(size_t size) {
    // A refused request throws before it is recorded, so g_largest reflects only what was granted.
    if (g_limit != 0 && size > g_limit) throw std::bad_alloc();
    if (size > g_largest) g_largest = size;
    // malloc(0) may return null, so a zero-byte request asks for one byte to keep new's result
    // non-null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // new above takes its memory from malloc
#endif
// Both forms release through free, matching the malloc in new above; the sized form ignores its
// size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using korvex::kKeptWhileChecking;
using korvex::LoadRomSet;
using korvex::RomSet;
using korvex::RomSetDescription;
using korvex::RomSources;
using korvex::ZipArchive;
using namespace ziptest;
using testfiles::TempFolder;

namespace {

// Bytes that do not repeat every 256: byte 1 is 7, and byte 512 is 512*7 + 13 = 3597, which is 13
// mod 256 where i*7 alone would give 0, so pieces 512 bytes apart differ.
std::vector<uint8_t> Pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + (i >> 9) * 13);
    return bytes;
}

// Eight lowercase, zero-padded hex digits: 0xAB gives "000000ab". The buffer holds the eight
// digits and the terminating NUL, in the form the loader's CRC32 messages are expected to take
// below.
std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", unsigned(value));
    return text;
}

enum class Place { kLoose, kStored, kDeflated };

// Writes `data` as the folder's file "f.bin", or as the one entry "f.bin" of the zip `zip_name`
// there, stored under `stored_crc`. The zip's path, or empty.
std::string WriteFile(const TempFolder& dir, Place place, const std::vector<uint8_t>& data, uint32_t stored_crc,
                      const std::string& zip_name) {
    // A loose file ignores `stored_crc` and `zip_name`.
    if (place == Place::kLoose) {
        dir.Write("f.bin", data);
        return "";
    }
    ZipLayout zip;
    // Method 8 is deflate and 0 is stored. The member is written under `stored_crc` rather than
    // its data's CRC32, so any other value leaves the data disagreeing with its header.
    zip.members = {{.name = "f.bin", .data = data, .method = uint16_t(place == Place::kDeflated ? 8 : 0), .crc32 = stored_crc}};
    return dir.Write(zip_name, BuildZip(zip));
}

}  // namespace

// Each case is a zip whose stated sizes exceed its data or the file's bound. `largest` is passed
// to FindSetFile as the file's bound: 0xFFFFFFFF unless the case lowers it.
TEST(ZipLimits, CraftedSizesFailWithoutBeingAllocated) {
    const std::vector<uint8_t> data(4096, 0x11);
    struct Case {
        const char* what;
        ZipLayout layout;
        bool opens;
        uint64_t largest = 0xFFFFFFFF;  // the file's bound
    };
    ZipLayout huge_directory;
    huge_directory.members = {{.name = "a.bin", .data = data}};
    huge_directory.directory_size = 0xFFFFFFFF;
    // In the fourth case a 4 MiB entry meets a bound of 4096 bytes; in the last, DeflatedZeros
    // packs 32 MiB of zeros into a short stream stated as 64 KiB.
    Case cases[] = {
        {"deflate entry claiming 4 GiB", {.members = {{.name = "a.bin", .data = data, .method = 8, .uncompressed_size = 0xFFFFFFFF}}}, true},
        {"stored entry claiming 4 GiB", {.members = {{.name = "a.bin", .data = data, .compressed_size = 0xFFFFFFFF, .uncompressed_size = 0xFFFFFFFF}}}, true},
        {"central directory claiming 4 GiB", huge_directory, false},
        {"entry that unpacks past the file's bound", {.members = {{.name = "a.bin", .data = std::vector<uint8_t>(4 << 20), .method = 8}}},
         true, data.size()},
        {"stored entry whose data runs past the zip's end", {.members = {{.name = "a.bin", .data = data, .compressed_size = 8 << 20, .uncompressed_size = 8 << 20}}}, true},
        {"deflate entry that unpacks to more than it says", {.members = {{.name = "a.bin", .method = 8, .packed = DeflatedZeros(32 << 20), .uncompressed_size = 1 << 16}}}, true},
    };
    TempFolder dir;
    for (Case& c : cases) {
        std::string path = dir.Write("crafted.zip", BuildZip(c.layout));
        RomSources sources;
        sources.archives.emplace_back();
        // Reset after the zip is built and the sources are set up, so only reading the directory
        // and looking up the file are measured.
        g_largest = 0;
        // ASSERT ends the test at the first case whose directory opens or fails unexpectedly.
        ASSERT_EQ(sources.archives[0].ReadZipDirectory(path), c.opens) << c.what;
        if (c.opens) {
            std::vector<uint8_t> out;
            std::string error;
            // The wanted CRC32 is 0; every case that opens is expected to fail with the unpack
            // message below.
            EXPECT_FALSE(sources.FindSetFile({"a.bin", 0}, c.largest, out, error)) << c.what;
            EXPECT_EQ(error, "could not unpack a.bin from " + path) << c.what;
        }
        // Also checked for the directory that fails to open, so a claimed 4 GiB directory must not
        // be allocated either.
        EXPECT_LT(g_largest, size_t(1) << 20) << c.what;
    }
}

// A file longer than what is kept while checking is read once for its CRC32 a piece at a time,
// and a second time, whole, only when it matched.
TEST(SetFileMemory, AFileLongerThanTheKeptPiecesIsHeldOnlyOnceItMatched) {
    const std::vector<uint8_t> data = Pattern(kKeptWhileChecking + 3);
    // `wrong` differs from the real CRC32 in a single bit, bit 16.
    const uint32_t crc = Crc32(data), wrong = crc ^ 0x10000;
    struct Case {
        const char* what;
        Place place;
        uint32_t wanted;
        std::string error;  // empty: found
    };
    const Case cases[] = {
        {"loose, matching", Place::kLoose, crc, ""},
        {"loose, not matching", Place::kLoose, wrong,
         "f.bin is not the file this port is made from (CRC32 " + Hex(crc) + ", expected " + Hex(wrong) + ")"},
        {"stored, matching", Place::kStored, crc, ""},
        {"stored, not matching", Place::kStored, wrong, "could not unpack f.bin from "},
        {"deflated, matching", Place::kDeflated, crc, ""},
        {"deflated, not matching", Place::kDeflated, wrong, "could not unpack f.bin from "},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        RomSources sources;
        sources.folder = dir.Path();
        // In the zip cases only the zip is written, under the wanted CRC32, so a file found there
        // came through the archive and not the folder.
        const std::string zip = WriteFile(dir, c.place, data, c.wanted, "f.zip");
        if (!zip.empty()) {
            ASSERT_TRUE(sources.archives.emplace_back().ReadZipDirectory(zip)) << c.what;
        }
        std::vector<uint8_t> out;
        std::string error;
        g_largest = 0;
        // A bound of twice the kept size lets the file through on length, so only its CRC32
        // decides.
        const bool found = sources.FindSetFile({"f.bin", c.wanted}, kKeptWhileChecking * 2, out, error);
        // Read before the EXPECT macros, whose messages allocate.
        const size_t largest = g_largest;
        EXPECT_EQ(found, c.error.empty()) << c.what;
        // A prefix check: zip errors go on with the archive's path, and an empty expected error
        // matches whatever was set.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what;
        if (found) {
            EXPECT_TRUE(out == data) << c.what;
        } else {
            // A refused file must not have been held whole.
            EXPECT_LT(largest, size_t(1) << 20) << c.what;
        }
    }
}

TEST(SetFileMemory, MemoryThatCannotBeHadIsTheSetsError) {
    // A 1 MiB limit: three quarters of it is 768 KiB, which fits alone, while two such files
    // together make 1.5 MiB.
    constexpr size_t kLimit = 1 << 20;
    const std::vector<uint8_t> under_the_limit = Pattern(3 * kLimit / 4), twice_the_limit = Pattern(2 * kLimit),
                               past_the_kept = Pattern(kKeptWhileChecking + 1);
    struct Case {
        const char* what;
        Place place;
        std::vector<std::vector<uint8_t>> samples;  // files "f.bin" (in its place), "g.bin" (loose)
        std::string error;
    };
    const Case cases[] = {
        {"a loose file", Place::kLoose, {twice_the_limit}, "there is not enough memory to load f.bin"},
        {"a file in a zip", Place::kDeflated, {twice_the_limit}, "there is not enough memory to load f.bin"},
        {"a file that is held once it matched", Place::kLoose, {past_the_kept}, "there is not enough memory to load f.bin"},
        {"the region", Place::kLoose, {under_the_limit, under_the_limit}, "there is not enough memory to load the set"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        // Each file is written under its real CRC32, so every case gets as far as needing the
        // memory; in the zip case it goes into vtrl.zip.
        WriteFile(dir, c.place, c.samples[0], Crc32(c.samples[0]), "vtrl.zip");
        // Description words are name:crc pairs separated by spaces, such as "f.bin:" followed by
        // eight hex digits.
        std::string words = "f.bin:" + Hex(Crc32(c.samples[0]));
        if (c.samples.size() > 1) {
            dir.Write("g.bin", c.samples[1]);
            words += " g.bin:" + Hex(Crc32(c.samples[1]));
        }
        RomSet set;
        std::string error;
        // Lifted straight after the load, before any EXPECT allocates its message.
        g_limit = kLimit;
        const bool loaded = LoadRomSet(dir.Path(), RomSetDescription("", "", "", words, "vtrl", "vtrl"), set, error);
        g_limit = 0;
        EXPECT_FALSE(loaded) << c.what;
        // Running out of memory must come back as the file's or the set's error; an exception
        // escaping LoadRomSet would fail the test.
        EXPECT_EQ(error, c.error) << c.what;
    }
}
