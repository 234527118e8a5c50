// A set holding a file far longer than the board can use, met by vtrl_app and by the launcher's
// check of its stored set at start-up: refused by the file's size, at once and in little memory.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/support/launcher_copy.h"
#include "launcher/support/processes.h"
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
constexpr unsigned long long kAddressSpace = 100ull << 20;

ProcessResult run_limited(const std::string& program, std::vector<std::string> words,
                          const std::vector<std::string>& environment, int seconds) {
    if (!kLimitMemory) return run_process(program, words, environment, seconds);
    words.insert(words.begin(), {"--as=" + std::to_string(kAddressSpace), "--", program});
    return run_process("/usr/bin/prlimit", words, environment, seconds);
}

std::vector<uint8_t> bytes_of(const std::string& path) {
    const std::string text = read_text(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

class OversizedSet : public testing::Test, protected LauncherCopy {
  protected:
    OversizedSet() : LauncherCopy(VTRL_LAUNCHER) {
        // The test set's files, with vtrl_p1.bin 200 GiB of zeros that take no room.
        fs::create_directories(folder_set_);
        for (const fs::directory_entry& file : fs::directory_iterator(test_set_folder()))
            fs::create_symlink(file.path(), folder_set_ + "/" + file.path().filename().string());
        fs::remove(folder_set_ + "/vtrl_p1.bin");
        write_text(folder_set_ + "/vtrl_p1.bin", "");
        fs::resize_file(folder_set_ + "/vtrl_p1.bin", 200ull << 30);

        // A zip whose entry has vtrl_p1.bin's CRC32 and says, truly, that it unpacks to 4 GiB.
        ziptest::ZipLayout zip;
        zip.members = {{.name = "vtrl_p1.bin",
                        .method = 8,
                        .packed = ziptest::DeflatedZeros(0xFFFFFFFF),
                        .crc32 = ziptest::Crc32(bytes_of(test_set_folder() + "/vtrl_p1.bin")),
                        .uncompressed_size = 0xFFFFFFFF}};
        fs::create_directories(in("zipped"));
        const std::vector<uint8_t> built = ziptest::BuildZip(zip);
        write_text(zip_set_, std::string(built.begin(), built.end()));
    }

    struct Set {
        std::string path;
        std::string reason;
    };
    std::vector<Set> sets() const {
        return {{folder_set_, "vtrl_p1.bin is not the file this port is made from (214748364800 bytes, expected at most 4194304)"},
                {zip_set_, "could not unpack vtrl_p1.bin from " + zip_set_}};
    }

    const std::string folder_set_ = in("folder");
    const std::string zip_set_ = in("zipped/vtrl.zip");
};

TEST_F(OversizedSet, TheGameEndsWithTheReason) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        const ProcessResult run =
            run_limited(VTRL_APP, {"--headless", "--rom", set.path, "--frames", "1"}, with_sanitizer_settings({}), 10);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.error_output.find(set.reason), std::string::npos) << run.error_output;
    }
}

TEST_F(OversizedSet, TheLauncherStartsWithTheStoredSetNotUsable) {
    for (const Set& set : sets()) {
        SCOPED_TRACE(set.path);
        store_launcher_ini("[game]\nrom=" + set.path + "\n");
        std::vector<std::string> variables = environment();
        variables.push_back("SDL_VIDEO_DRIVER=offscreen");
        fs::remove(picture("start"));
        const ProcessResult run = run_limited(launcher_, {"--press", "", "--screenshot", in("start")}, variables, 30);
        EXPECT_EQ(run.status, 0) << run.error_output;
        EXPECT_TRUE(fs::exists(picture("start")));
        EXPECT_EQ(stored("launcher.ini", "game", "rom"), set.path);
    }
}

}  // namespace
