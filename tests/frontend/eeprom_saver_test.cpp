// The EEPROM file while the game runs: written once a change has stood for 60 frames, not
// while changes keep coming, never for a chip the game did not write, and at the end only
// what is not in the file yet. A failure is said, and said again after a write that worked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "board/eeprom.h"
#include "board/eeprom_file.h"
#include "common/temp_folder.h"
#include "frontend/eeprom_saver.h"
#include "support/app_process.h"

namespace {

using port::EepromSaver;

constexpr int kSecondOfFrames = 60;

// `frames` frames with word 0 at `value`, as the game leaves it.
void Frames(EepromSaver& saver, korvex::Eeprom& chip, int frames, uint16_t value) {
    chip.words[0] = value;
    chip.dirty = 1;
    for (int i = 0; i < frames; ++i) saver.Watch(chip);
}

// Whether the file holds word 0 at `value`, waiting up to `wait_ms` for the writer.
bool FileHolds(const std::string& path, uint16_t value, int wait_ms = 2000) {
    for (int waited = 0;; waited += 10) {
        const std::string bytes = apptest::ReadFile(path);
        if (bytes.size() == korvex::kEepromFileSize && uint8_t(bytes[0]) == (value & 0xFF) &&
            uint8_t(bytes[1]) == value >> 8)
            return true;
        if (waited >= wait_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class EepromSaverTest : public testing::Test {
protected:
    void SetUp() override {
        saver_.SetFile(path_);
        ASSERT_TRUE(saver_.Fits());
        saver_.Start(chip_, false);
    }

    void Frames(int frames, uint16_t value) { ::Frames(saver_, chip_, frames, value); }
    bool FileHolds(uint16_t value, int wait_ms = 2000) const { return ::FileHolds(path_, value, wait_ms); }
    bool NoFile() const { return apptest::ReadFile(path_).empty(); }
    ino_t Inode() const {
        struct stat there {};
        return stat(path_.c_str(), &there) == 0 ? there.st_ino : 0;
    }

    testfiles::TempFolder folder_;
    std::string path_ = folder_.Path() + "/eeprom.bin";
    korvex::Eeprom chip_;
    EepromSaver saver_;
};

TEST_F(EepromSaverTest, AChangeIsWrittenOnceItHasStoodForASecondOfFrames) {
    Frames(1, 0x0001);  // the change
    Frames(kSecondOfFrames - 1, 0x0001);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(NoFile());
    Frames(1, 0x0001);
    EXPECT_TRUE(FileHolds(0x0001));

    // A word that changes every frame is not written until it stands still.
    const ino_t first = Inode();
    for (uint16_t value = 2; value < 200; ++value) Frames(1, value);
    Frames(kSecondOfFrames - 1, 199);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Inode(), first);
    Frames(1, 199);
    EXPECT_TRUE(FileHolds(199));

    // Written: not again, neither later nor at the end.
    const ino_t second = Inode();
    Frames(500, 199);
    saver_.Finish(chip_);
    EXPECT_EQ(Inode(), second);
}

TEST_F(EepromSaverTest, TheEndWritesWhatIsNotInTheFileYet) {
    Frames(1, 0x0001);
    Frames(kSecondOfFrames, 0x0001);
    ASSERT_TRUE(FileHolds(0x0001));
    Frames(10, 0x0002);  // too recent for the writer
    saver_.Finish(chip_);
    EXPECT_TRUE(FileHolds(0x0002, 0));
}

TEST_F(EepromSaverTest, AChipTheGameNeverWroteIsNeverWritten) {
    chip_.words[0] = 0x1234;  // as a loaded state would leave it
    for (int i = 0; i < 3 * kSecondOfFrames; ++i) saver_.Watch(chip_);
    saver_.Finish(chip_);
    EXPECT_TRUE(NoFile());
}

// Standard error into a file while it lives, so that what the writer's thread says can be read.
class StandardErrorInFile {
public:
    explicit StandardErrorInFile(const std::string& path) : path_(path) {
        std::fflush(stderr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StandardErrorInFile() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // How many times `text` has been said so far.
    size_t Times(const std::string& text) const {
        const std::string said = apptest::ReadFile(path_);
        size_t times = 0;
        for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++times;
        return times;
    }

private:
    std::string path_;
    int saved_ = dup(STDERR_FILENO);
};

// The file's folder is a link, turned to nothing and back: every failure gives one reason.
// After a write that worked, the same failure is news again, at the end too; a repeat with
// nothing written between is not.
TEST(EepromSaverFailure, IsSaidAgainAfterAWriteThatWorked) {
    namespace fs = std::filesystem;
    testfiles::TempFolder folder;
    const std::string saves = folder.Path() + "/saves";
    const std::string real = folder.Path() + "/real";
    fs::create_directory(real);
    const auto point_saves_at = [&](const std::string& where) {
        fs::remove(saves);
        fs::create_symlink(where, saves);
    };
    const std::string failure = "cannot write " + saves + "/eeprom.bin: no folder " + saves + "\n";

    StandardErrorInFile said(folder.Path() + "/said.txt");
    korvex::Eeprom chip;
    EepromSaver saver;
    saver.SetFile(saves + "/eeprom.bin");
    point_saves_at(folder.Path() + "/missing");
    ASSERT_TRUE(saver.Fits());
    saver.Start(chip, false);

    Frames(saver, chip, 1 + kSecondOfFrames, 0x0001);
    for (int waited = 0; said.Times(failure) == 0 && waited < 2000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(said.Times(failure), 1u);
    Frames(saver, chip, 1 + kSecondOfFrames, 0x0011);  // the same failure again
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(said.Times(failure), 1u);

    point_saves_at(real);
    Frames(saver, chip, 1 + kSecondOfFrames, 0x0002);
    EXPECT_TRUE(FileHolds(real + "/eeprom.bin", 0x0002));

    point_saves_at(folder.Path() + "/missing");
    Frames(saver, chip, 10, 0x0003);
    saver.Finish(chip);
    EXPECT_EQ(said.Times(failure), 2u);
    EXPECT_TRUE(FileHolds(real + "/eeprom.bin", 0x0002));
}

}  // namespace
