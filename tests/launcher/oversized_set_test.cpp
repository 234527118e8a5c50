// A set holding a file far longer than the board can use, or a long file that is not the set's,
// met by vtrl_app and by the launcher's check of its stored set at start-up: refused by the
// file's size, or by its CRC32 as it is read in pieces, at once and in little memory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "launcher/support/linked_test_set.h"
#include "launcher/support/set_runs.h"
#include "romset/support/forced_crc.h"
#include "romset/support/zip_writer.h"

namespace fs = std::filesystem;
using namespace launchertest;

namespace {

// Far below what reading or unpacking the long file would take, and several times what either
// program needs. A sanitizer build reserves terabytes of address space: it runs unlimited.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif
constexpr unsigned long long kAddressSpace = kLimitMemory ? 100ull << 20 : 0;  // 0: unlimited
constexpr uint64_t kLongestSamples = 0x7FFFFFFF;  // within the samples' reach of 2 GiB
// Reading or unpacking 2 GiB takes seconds.
constexpr int kSeconds = 60;

std::vector<uint8_t> bytes_of(const std::string& path) {
    const std::string text = read_text(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

uint32_t test_set_crc(const std::string& name) { return ziptest::Crc32(bytes_of(test_set_folder() + "/" + name)); }

std::string hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", unsigned(value));
    return text;
}

// Zeros that take no room, `length` bytes of them, in place of the linked file at `path`.
void write_zeros(const std::string& path, uint64_t length) {
    fs::remove(path);
    write_text(path, "");
    fs::resize_file(path, length);
}

// A zip at `path` whose one entry `name` has the test set's CRC32 of that file and says, truly,
// that it unpacks to `length` zeros.
void write_zeros_zip(const std::string& path, const std::string& name, uint64_t length) {
    ziptest::ZipLayout zip;
    zip.members = {{.name = name,
                    .method = 8,
                    .packed = ziptest::DeflatedZeros(length),
                    .crc32 = test_set_crc(name),
                    .uncompressed_size = uint32_t(length)}};
    fs::create_directories(fs::path(path).parent_path());
    const std::vector<uint8_t> built = ziptest::BuildZip(zip);
    write_text(path, std::string(built.begin(), built.end()));
}

class OversizedSet : public testing::Test, protected SetStoringLauncher {
  protected:
    OversizedSet() : SetStoringLauncher(VTRL_LAUNCHER) {
        // The test set's files, with vtrl_p1.bin 200 GiB of zeros.
        link_test_set(folder_set_);
        write_zeros(folder_set_ + "/vtrl_p1.bin", 200ull << 30);
        write_zeros_zip(zip_set_, "vtrl_p1.bin", 0xFFFFFFFF);

        // The test set's files, with vtrl_q1.bin (the last region's) 2 GiB of zeros, loose or in
        // a zip read before the test set's own zip beside it.
        link_test_set(long_folder_set_);
        write_zeros(long_folder_set_ + "/vtrl_q1.bin", kLongestSamples);
        write_zeros_zip(long_zip_set_, "vtrl_q1.bin", kLongestSamples);
        fs::create_symlink(test_set_zip(), in("long-zipped/vtrl.zip"));
    }

    struct Set {
        std::string path;
        std::string reason;
    };
    std::vector<Set> sets() const {
        return {{folder_set_, "vtrl_p1.bin is not the file this port is made from (214748364800 bytes, expected at most 4194304)"},
                {zip_set_, "could not unpack vtrl_p1.bin from " + zip_set_},
                {long_folder_set_, "vtrl_q1.bin is not the file this port is made from (CRC32 " +
                                       hex(ziptest::Crc32OfZeros(kLongestSamples)) + ", expected " +
                                       hex(test_set_crc("vtrl_q1.bin")) + ")"},
                {long_zip_set_, "could not unpack vtrl_q1.bin from " + long_zip_set_}};
    }

    const std::string folder_set_ = in("folder");
    const std::string zip_set_ = in("zipped/vtrl.zip");
    const std::string long_folder_set_ = in("long-folder");
    const std::string long_zip_set_ = in("long-zipped/samples.zip");
};

TEST_F(OversizedSet, TheGameEndsWithTheReason) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        expect_game_on_set(VTRL_APP, set.path, set.reason, kAddressSpace, kSeconds);
    }
}

TEST_F(OversizedSet, TheLauncherStartsWithTheStoredSetNotUsable) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        expect_start_keeping(set.path, kAddressSpace, kSeconds);
    }
}

// A long vtrl_q1.bin whose last four bytes make its CRC32 that of the test set's: it is proven
// the set's file, and then there is no memory to hold it.
TEST_F(OversizedSet, AFileThatMatchesButCannotBeHeldEndsTheGameWithTheReason) {
    if (!kLimitMemory) GTEST_SKIP() << "a sanitizer build runs without a memory limit";
    const std::string set = in("matching-folder");
    link_test_set(set);
    const uint64_t zeros = 3ull << 29;  // 1.5 GiB
    write_zeros(set + "/vtrl_q1.bin", zeros);
    const std::array<uint8_t, 4> tail = ziptest::CrcForcingBytes(ziptest::Crc32OfZeros(zeros), test_set_crc("vtrl_q1.bin"));
    std::FILE* file = std::fopen((set + "/vtrl_q1.bin").c_str(), "ab");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), file), tail.size());
    std::fclose(file);

    expect_game_on_set(VTRL_APP, set, "there is not enough memory to load vtrl_q1.bin", kAddressSpace, kSeconds);
}

}  // namespace
