// Saves cut off at any point: a child process saves the same state slot, settings file and
// EEPROM file again and again until it is killed with SIGKILL. After every kill each file is
// whole (one of the versions written, never part of one). The temporary files killed saves
// left stay while they are fresh (another copy may still be writing one), and go with the
// next save once they are ten minutes old.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/eeprom_file.h"
#include "common/temp_folder.h"
#include "frontend/runner.h"
#include "menu/feature_values.h"
#include "support/app_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 30;
constexpr int kChoices = 5;  // window_size: 3x, 2x, 4x, 5x, 6x

// Version k of each file: the state with k in work RAM's first four bytes, window_size k mod 5
// in the settings, every EEPROM word k.
void WriteVersion(port::Runner& runner, uint32_t k) {
    for (int i = 0; i < 4; ++i) runner.machine->work_ram[size_t(i)] = uint8_t(k >> (8 * i));
    std::string message;
    if (!runner.SaveState(runner.SlotPath(1), message)) _exit(3);
    port::set_feature("window_size", int(k % kChoices));
    for (uint16_t& word : runner.machine->eeprom.words) word = uint16_t(k);
    runner.machine->eeprom.dirty = 1;
    runner.Finish();
}

// Saves versions first, first + 1, ... for ever; one byte on `ready` once each file was saved.
[[noreturn]] void SaveForEver(port::Runner& runner, uint32_t first, int ready) {
    for (uint32_t k = first;; ++k) {
        WriteVersion(runner, k);
        if (k == first && write(ready, "x", 1) != 1) _exit(4);
    }
}

std::set<std::string> Temporaries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".tmp") names.insert(entry.path().filename().string());
    return names;
}

class SaveKill : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path() + "/";
        runner_ = std::make_unique<port::Runner>();
        runner_->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
        runner_->options.headless = true;
        runner_->options.eeprom = dir_ + "eeprom.bin";
        runner_->options.settings = dir_ + "settings.ini";
        std::string message;
        ASSERT_TRUE(runner_->Open(message)) << message;
        runner_->Tick();
        // Every whole settings file and state there can be: one per choice, and the state
        // of version 0 to compare the others' lengths with.
        for (int choice = 0; choice < kChoices; ++choice) {
            port::set_feature("window_size", choice);
            settings_.insert(apptest::ReadFile(dir_ + "settings.ini"));
        }
        ASSERT_TRUE(runner_->SaveState(runner_->SlotPath(1), message)) << message;
        state_size_ = apptest::ReadFile(runner_->SlotPath(1)).size();
    }

    // Each file whole: the settings one of those there can be, the state loads and is as long
    // as any other, the EEPROM file 128 bytes of one version.
    void ExpectWhole(int round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        EXPECT_EQ(settings_.count(apptest::ReadFile(dir_ + "settings.ini")), 1u);
        const std::string state = apptest::ReadFile(runner_->SlotPath(1));
        EXPECT_EQ(state.size(), state_size_);
        std::string message;
        EXPECT_TRUE(runner_->LoadState(runner_->SlotPath(1), message)) << message;
        const std::string eeprom = apptest::ReadFile(dir_ + "eeprom.bin");
        ASSERT_EQ(eeprom.size(), korvex::kEepromFileSize);
        for (size_t i = 2; i < eeprom.size(); i += 2) EXPECT_EQ(eeprom.substr(i, 2), eeprom.substr(0, 2)) << i;
    }

    testfiles::TempFolder folder_;
    std::string dir_;
    std::unique_ptr<port::Runner> runner_;
    std::set<std::string> settings_;
    size_t state_size_ = 0;
};

TEST_F(SaveKill, FilesStayWholeAndLeftTemporariesGoOnceOld) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delay_us(0, 8000);
    std::set<std::string> left_before;
    for (int round = 0; round < kKills; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForEver(*runner_, uint32_t(round) * 100000 + 1, ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool saved_once = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        usleep(useconds_t(delay_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(saved_once) << "the child ended before it saved";
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

        ExpectWhole(round);
        // This child saved every file at least once: what the ones before left is still there.
        const std::set<std::string> left = Temporaries(dir_);
        for (const std::string& name : left_before) EXPECT_EQ(left.count(name), 1u) << name;
        left_before = left;
    }
    RecordProperty("temporaries_left_by_kills", int(left_before.size()));
    // Else no kill landed mid-save, and nothing above was put to the test.
    EXPECT_GT(left_before.size(), 0u);
    // Ten minutes later a save in this process clears them all.
    const timespec then{time(nullptr) - 10 * 60, 0};
    const timespec times[2] = {then, then};
    for (const std::string& name : left_before) ASSERT_EQ(utimensat(AT_FDCWD, (dir_ + name).c_str(), times, 0), 0);
    WriteVersion(*runner_, 7);
    EXPECT_TRUE(Temporaries(dir_).empty());
}

}  // namespace
