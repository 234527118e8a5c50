// State files and save slots on the test set, in process: the file's layout, loads that
// must leave a running game alone, damaged files, and the slots behind the menu's actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/state_stream.h"
#include "common/state_fields.h"
#include "common/temp_folder.h"
#include "frontend/frame_option.h"
#include "frontend/runner.h"
#include "menu/feature_listing.h"
#include "menu/feature_registry.h"
#include "support/app_process.h"

namespace {

using apptest::ReadFile;
using apptest::WriteFile;

TEST(FrameFileOption, NamesItsFrameAndTheFileAfterTheFirstColon) {
    const struct {
        std::string text;
        uint64_t frame;
        bool names;
        std::string file;
    } cases[] = {
        {"300:s.bin", 300, true, "s.bin"},
        {"300:a:b", 300, true, "a:b"},
        {"0:", 0, true, ""},
        {"300:s.bin", 301, false, ""},
        {"300", 300, false, ""},
        {"", 0, false, ""},
        {"x:s.bin", 0, true, "s.bin"},  // no number reads as 0
    };
    for (const auto& c : cases) {
        std::string file;
        EXPECT_EQ(port::FrameFileOption(c.text, c.frame, file), c.names) << c.text;
        EXPECT_EQ(file, c.file) << c.text;
    }
}

// The play aids' part as a stand-in hook keeps it: 11 bytes of remembered values.
uint8_t aid_values[11];

void AidHook(StateStream& stream) {
    for (uint8_t& value : aid_values) stream.Value(value);
}

class StateFiles : public testing::Test {
protected:
    void SetUp() override {
        port::register_features();  // before the stand-in, which the play aids' own hook would replace
        feature_registry_hook_ = port::feature_registry().state;
        port::feature_registry().state = AidHook;
        for (size_t i = 0; i < sizeof(aid_values); ++i) aid_values[i] = uint8_t(0xA0 + i);
        runner_ = std::make_unique<port::Runner>();
        runner_->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
        runner_->options.eeprom = folder_.Path() + "/saves/eeprom.bin";
        std::filesystem::create_directories(folder_.Path() + "/saves");
        std::string message;
        ASSERT_TRUE(runner_->Open(message)) << message;
        RunFrames(30);
    }

    void TearDown() override { port::feature_registry().state = feature_registry_hook_; }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) runner_->Tick();
        runner_->machine->samples.clear();
    }

    std::string Saved(const std::string& name) {
        const std::string path = folder_.Path() + "/" + name;
        std::string message;
        EXPECT_TRUE(runner_->SaveState(path, message)) << message;
        return path;
    }

    // The board's hash and the play aids' values, which a failed load must not change.
    std::string Game() const {
        return std::to_string(runner_->StateHash()) + std::string(aid_values, aid_values + sizeof(aid_values));
    }

    // The game after one more frame: the picture is no part of a state, so a loaded game
    // is compared once it has drawn its next picture.
    std::string NextFrame() {
        RunFrames(1);
        return Game();
    }

    testfiles::TempFolder folder_;
    std::unique_ptr<port::Runner> runner_;
    port::StateHook feature_registry_hook_ = nullptr;
};

TEST_F(StateFiles, HeaderBoardAndPlayAidsRoundTrip) {
    const std::string path = Saved("s.bin");
    const std::string bytes = ReadFile(path);
    const std::string game = NextFrame();
    ASSERT_GT(bytes.size(), 8u + sizeof(aid_values));
    EXPECT_EQ(bytes.substr(0, 12), std::string("TLEK\x05\0\0\0HCAM", 12));
    EXPECT_EQ(bytes.substr(bytes.size() - sizeof(aid_values)), std::string(aid_values, aid_values + sizeof(aid_values)));

    RunFrames(10);
    aid_values[0] = 0;
    const uint64_t frames = runner_->frame_count;
    std::string message;
    ASSERT_TRUE(runner_->LoadState(path, message)) << message;
    EXPECT_EQ(runner_->frame_count, frames);  // the run's own count goes on
    EXPECT_EQ(NextFrame(), game);

    WriteFile(path, bytes + "extra");  // bytes after the last part are ignored
    EXPECT_TRUE(runner_->LoadState(path, message));
    EXPECT_EQ(NextFrame(), game);
}

TEST_F(StateFiles, AFileThatIsNoStateLeavesTheGameAlone) {
    const std::string good = ReadFile(Saved("good.bin"));
    RunFrames(5);
    const std::string game = Game();
    std::string wrong_tag = good, version4 = good, short_aids = good.substr(0, good.size() - 1);
    wrong_tag[0] = 'X';
    version4[4] = 4;
    const struct {
        std::string name, bytes;
    } cases[] = {
        {"empty", ""},
        {"three", good.substr(0, 3)},
        {"tag_only", good.substr(0, 4)},
        {"header_only", good.substr(0, 8)},
        {"wrong_tag", wrong_tag},
        {"version4", version4},
        {"half_board", good.substr(0, good.size() / 2)},
        {"short_aids", short_aids},  // the board loads, the play aids' part does not
    };
    for (const auto& c : cases) {
        const std::string path = folder_.Path() + "/" + c.name;
        WriteFile(path, c.bytes);
        std::string message;
        EXPECT_FALSE(runner_->LoadState(path, message)) << c.name;
        EXPECT_EQ(message, path + " is not a state this build wrote");
        EXPECT_EQ(Game(), game) << c.name;
    }
    for (const std::string& path : {folder_.Path() + "/missing", folder_.Path()}) {
        std::string message;
        EXPECT_FALSE(runner_->LoadState(path, message));
        EXPECT_EQ(message, "cannot read " + path);
        EXPECT_EQ(Game(), game);
    }
}

// Cuts at every chunk tag and through every part, and random bytes: a load either takes
// or leaves the game exactly as it was, and the board runs on either way.
TEST_F(StateFiles, DamagedFilesNeverHarmTheRunningBoard) {
    const std::string good_path = Saved("good.bin");
    const std::string good = ReadFile(good_path);
    std::vector<std::string> files;
    for (const char* tag : {"HCAM", "K86M", " 08Z", "DNSQ", "EDIV", "RPEE"}) {
        for (size_t at = good.find(tag); at != std::string::npos; at = good.find(tag, at + 1)) {
            files.push_back(good.substr(0, at));
            files.push_back(good.substr(0, at + 4));
        }
    }
    for (size_t at = 0; at < good.size(); at += 4099) files.push_back(good.substr(0, at));
    std::mt19937 random(22);
    for (int i = 0; i < 150; ++i) {
        std::string bytes = good;
        const int flips = 1 + int(random() % 8);
        for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = char(random());
        files.push_back(bytes);
    }
    for (int i = 0; i < 20; ++i) {
        std::string bytes = good.substr(0, 8) + std::string(random() % 4096, '\0');
        for (size_t at = 8; at < bytes.size(); ++at) bytes[at] = char(random());
        files.push_back(bytes);
    }
    ASSERT_GE(files.size(), 12u + 150u);

    const std::string path = folder_.Path() + "/fuzzed.bin";
    int loaded = 0;
    for (const std::string& bytes : files) {
        const std::string game = Game();
        WriteFile(path, bytes);
        std::string message;
        if (runner_->LoadState(path, message)) {
            ++loaded;
            RunFrames(2);
            ASSERT_TRUE(runner_->LoadState(good_path, message)) << message;
        } else {
            ASSERT_EQ(Game(), game) << "a failed load of " << bytes.size() << " bytes changed the game";
        }
    }
    EXPECT_GT(loaded, 0);  // flips inside the memories still load
}

// Every number of the state at an extreme, one at a time: a load is refused and leaves the game
// as it was, or the game plays on from it for 60 frames, each making no more sound than its own
// and a frame's catch-up. With the sound driver (two writes queued) and with the Z80 program.
class ExtremeNumbers : public StateFiles {
protected:
    struct Count {
        int refused = 0, played = 0;
    };

    void Sweep(const std::string& sound, Count& count) {
        runner_->options.sound = sound;
        std::string message;
        ASSERT_TRUE(runner_->Open(message)) << message;
        do RunFrames(1);
        while (sound == "driver" && runner_->machine->chip_queue.size() < 2);
        const std::string good_path = Saved("good.bin");
        const std::string good = ReadFile(good_path);
        const std::vector<uint8_t> bytes(good.begin(), good.end());
        const state_fields::Layout layout(bytes.data(), bytes.size());
        const std::string path = folder_.Path() + "/extreme.bin";
        for (const state_fields::Field& field : state_fields::Fields()) {
            const std::optional<size_t> at = layout.Offset(field);
            if (!at) continue;
            const uint64_t mask = field.width == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * field.width)) - 1;
            std::vector<uint64_t> tried;
            for (uint64_t value : {uint64_t(0), ~uint64_t(0), uint64_t(1) << 31, uint64_t(1) << 62}) {
                value &= mask;
                if (std::find(tried.begin(), tried.end(), value) != tried.end()) continue;
                tried.push_back(value);
                SCOPED_TRACE(std::string(field.name) + " = " + std::to_string(value));
                std::string damaged = good;
                state_fields::Write(reinterpret_cast<uint8_t*>(damaged.data()), *at, field.width, value);
                WriteFile(path, damaged);
                const std::string game = Game();
                if (!runner_->LoadState(path, message)) {
                    EXPECT_EQ(message, path + " is not a state this build wrote");
                    EXPECT_EQ(Game(), game);
                    ++count.refused;
                    continue;
                }
                ++count.played;
                runner_->machine->samples.clear();
                for (int frame = 0; frame < 60; ++frame) {
                    runner_->Tick();
                    ASSERT_LE(runner_->machine->samples.size(), 2u * 3 * kSamplesPerFrame) << "frame " << frame;
                    runner_->machine->samples.clear();
                }
                ASSERT_TRUE(runner_->LoadState(good_path, message)) << message;
            }
        }
    }

    static constexpr size_t kSamplesPerFrame = 404;
};

TEST_F(ExtremeNumbers, WithTheSoundDriver) {
    Count count;
    Sweep("driver", count);
    EXPECT_GT(count.refused, 0);
    EXPECT_GT(count.played, 0);
}

TEST_F(ExtremeNumbers, WithTheZ80Program) {
    Count count;
    Sweep("z80", count);
    EXPECT_GT(count.refused, 0);
    EXPECT_GT(count.played, 0);
}

TEST_F(StateFiles, SlotPathsLieBesideTheEepromFile) {
    const struct {
        std::string eeprom;
        int32_t slot;
        std::string path;
    } cases[] = {
        {"saves/eeprom.bin", 3, "saves/state3.bin"},
        {"", 3, "state3.bin"},
        {"eeprom.bin", 9, "state9.bin"},
        {"/a/b/", 1, "/a/b/state1.bin"},
        {"/a/b/c", -2, "/a/b/state-2.bin"},
    };
    for (const auto& c : cases) {
        runner_->options.eeprom = c.eeprom;
        EXPECT_EQ(runner_->SlotPath(c.slot), c.path) << c.eeprom;
    }
}

TEST_F(StateFiles, MenuSlotsSaveAndLoad) {
    port::Menu& menu = runner_->menu;
    menu.slot = 2;
    menu.open = true;
    menu.message = "";
    const std::string before = Game();
    runner_->MenuAction(2);  // nothing is kept yet
    EXPECT_EQ(menu.message, "Nothing is kept in slot 2.");
    EXPECT_TRUE(menu.open);
    EXPECT_EQ(Game(), before);

    runner_->MenuAction(1);
    EXPECT_FALSE(menu.open);
    const std::string slot = folder_.Path() + "/saves/state2.bin";
    EXPECT_EQ(runner_->SlotPath(2), slot);
    const std::string game = NextFrame();
    RunFrames(3);
    menu.open = true;
    runner_->MenuAction(2);
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(NextFrame(), game);

    // A slot over a damaged file: the same message, and the game as it was.
    const std::string saved = ReadFile(slot);
    WriteFile(slot, saved.substr(0, 100));
    RunFrames(3);
    const std::string later = Game();
    menu.open = true;
    runner_->MenuAction(2);
    EXPECT_EQ(menu.message, "Nothing is kept in slot 2.");
    EXPECT_EQ(Game(), later);

    // Only the slots themselves are left in the folder: no temporary file.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() + "/saves"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"state2.bin"});
}

TEST_F(StateFiles, AFailedSaveKeepsWhatWasThere) {
    std::string message;
    const std::string in_missing_folder = folder_.Path() + "/none/state1.bin";
    EXPECT_FALSE(runner_->SaveState(in_missing_folder, message));
    EXPECT_EQ(message, "cannot write " + in_missing_folder);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/none"));

    // A folder where the slot should be cannot be replaced: it stays, and nothing is left beside it.
    const std::string blocked = folder_.Path() + "/saves/state4.bin";
    std::filesystem::create_directories(blocked + "/inside");
    runner_->menu.slot = 4;
    runner_->menu.open = true;
    runner_->MenuAction(1);
    EXPECT_EQ(runner_->menu.message, "cannot write " + blocked);
    EXPECT_TRUE(runner_->menu.open);
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    const std::filesystem::directory_iterator saves(folder_.Path() + "/saves");
    EXPECT_EQ(std::distance(begin(saves), end(saves)), 1);
}

}  // namespace
