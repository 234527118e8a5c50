/*
 * Checks that zips whose stated sizes are too large, or whose data runs past its stated size or
 * the file's bound, make FindSetFile fail with the unpack error. No allocation of 1 MiB or more
 * may be made, even while reading the directory. The replaced global new records the largest
 * request in g_largest, which the test resets before each case is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "board/romset/rom_sources.h"
#include "common/temp_folder.h"
#include "romset/support/zip_writer.h"

// Sizes in a zip are outside input: this program records the largest allocation it makes.
namespace {
size_t g_largest = 0;
}

// Recorded before allocating, so a request that malloc cannot meet still counts toward g_largest.
void* operator new(size_t size) {
    if (size > g_largest) g_largest = size;
    // A zero-byte request asks malloc for one byte, so new's result is not null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // new above takes its memory from malloc
#endif
// Both forms free what the malloc above gave; the sized form ignores the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using korvex::RomSources;
using korvex::ZipArchive;
using namespace ziptest;
using testfiles::TempFolder;

TEST(ZipLimits, CraftedSizesFailWithoutBeingAllocated) {
    const std::vector<uint8_t> data(4096, 0x11);
    struct Case {
        const char* what;
        ZipLayout layout;
        bool opens;
        // Lowered only for the 4 MiB entry, whose bound becomes 4096 bytes.
        uint64_t largest = 0xFFFFFFFF;  // the file's bound
    };
    ZipLayout huge_directory;
    huge_directory.members = {{.name = "a.bin", .data = data}};
    huge_directory.directory_size = 0xFFFFFFFF;
    // The last case's DeflatedZeros puts 32 MiB of zeros into a short stream stated as 64 KiB.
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
        // Reset after BuildZip, so the zip's own buffers are not counted.
        g_largest = 0;
        ASSERT_EQ(sources.archives[0].ReadZipDirectory(path), c.opens) << c.what;
        if (c.opens) {
            std::vector<uint8_t> out;
            std::string error;
            // CRC32 0 is asked for; every case that opens must still fail while unpacking.
            EXPECT_FALSE(sources.FindSetFile({"a.bin", 0}, c.largest, out, error)) << c.what;
            EXPECT_EQ(error, "could not unpack a.bin from " + path) << c.what;
        }
        EXPECT_LT(g_largest, size_t(1) << 20) << c.what;
    }
}
