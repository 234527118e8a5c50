// --sound-test on the test set, in process: when the made-up commands come, what the made-up
// items may change in the sound program, and the stereo override.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/runner.h"

namespace {

constexpr uint32_t kSongTable = 0x4000;  // the test set's, 64 entries, the first five used
constexpr uint32_t kSongs = 64, kUsedSongs = 5;

std::unique_ptr<port::Runner> OpenTestSet(uint64_t seed, uint32_t interval, const std::string& sound = "driver") {
    auto runner = std::make_unique<port::Runner>();
    runner->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    runner->options.headless = true;
    runner->options.sound = sound;
    runner->options.sound_test_seed = seed;
    runner->options.sound_test_interval = interval;
    std::string message;
    EXPECT_TRUE(runner->Open(message)) << message;
    return runner;
}

uint32_t Entry(const std::vector<uint8_t>& program, uint32_t j) {
    const uint32_t at = kSongTable + 5 + 4 * j;
    return uint32_t(program[at]) << 16 | uint32_t(program[at + 1]) << 8 | program[at + 2];
}

// The first command at the first multiple of N from frame 400 on; the items go only into free
// entries, from 0x30000 on, and the instrument records 40-59 of the test set's table.
TEST(SoundTestRun, FirstCommandAndItemsOnTheTestSet) {
    const struct {
        uint64_t seed;
        uint32_t interval;
        uint64_t first_frame;
    } cases[] = {{12, 30, 420}, {13, 1, 400}};
    for (const auto& c : cases) {
        auto runner = OpenTestSet(c.seed, c.interval);
        const std::vector<uint8_t> before = runner->rom.sound_program;
        uint64_t first = 0;
        while (runner->frame_count < c.first_frame + 5) {
            runner->Tick();
            if (first == 0 && runner->sound_test_state != 0) {
                first = runner->machine->frame_count;
                EXPECT_EQ(runner->machine->shared_ram[0x00F], 0) << c.seed;  // posted, not yet taken
            }
        }
        EXPECT_EQ(first, c.first_frame) << c.seed;

        const std::vector<uint8_t>& after = runner->rom.sound_program;
        ASSERT_EQ(after.size(), before.size());
        for (uint32_t j = 0; j < kUsedSongs; ++j) EXPECT_EQ(Entry(after, j), Entry(before, j)) << j;
        for (uint32_t j = kUsedSongs; j < kSongs; ++j) EXPECT_GE(Entry(after, j), 0x30000u) << j;  // room for all
        const uint32_t instruments = before[0x3FE4] | before[0x3FE5] << 8;
        for (uint32_t at = 0; at < 0x30000; ++at) {
            if (after[at] == before[at]) continue;
            const bool entry = at >= kSongTable + 5 && at < kSongTable + 5 + 4 * kSongs;
            const bool patch = at >= instruments + 8 * 40 && at < instruments + 8 * 60;
            EXPECT_TRUE(entry || patch) << std::hex << at;
        }
    }
}

// With SEED a multiple of 4 the Z80 program sees the stereo flag off from the first frame on.
TEST(SoundTestRun, StereoOverrideFollowsTheSeed) {
    for (uint64_t seed : {12u, 13u}) {
        auto runner = OpenTestSet(seed, 30, "z80");
        for (int frame = 0; frame < 60; ++frame) {
            runner->Tick();
            ASSERT_EQ(runner->machine->shared_ram_override, seed % 4 == 0 ? 1 : 0);
        }
        EXPECT_EQ(runner->machine->shared_ram[0xFFE], 1) << seed;  // the 68000 program's own setting
        EXPECT_EQ(runner->machine->z80_ram[0x008], seed % 4 == 0 ? 0 : 1) << seed;  // what the Z80 saw
    }
}

// A command goes out only while the 68000 program has opened the mailbox and the sound side
// has started, at a multiple of N from frame 400 on, into a free slot.
TEST(SoundTestRun, PostsOnlyIntoAnOpenFreeSlot) {
    const struct {
        uint64_t frame;
        uint8_t look, ready, taken;
        bool posts;
    } cases[] = {
        {420, 0x88, 0xFF, 0xFF, true},  {390, 0x88, 0xFF, 0xFF, false}, {425, 0x88, 0xFF, 0xFF, false},
        {420, 0x00, 0xFF, 0xFF, false}, {420, 0x88, 0x77, 0xFF, false}, {420, 0x88, 0xFF, 0x00, false},
        {450, 0x88, 0xFF, 0xFF, true},
    };
    auto runner = OpenTestSet(5, 30);
    korvex::Machine& m = *runner->machine;
    for (const auto& c : cases) {
        std::fill(m.shared_ram, m.shared_ram + 0x00F, 0xEE);  // bytes 13-14 of every command are 0
        m.shared_ram[0x00F] = c.taken;
        m.shared_ram[0xFFD] = c.look;
        m.shared_ram[0xFFF] = c.ready;
        m.frame_count = c.frame;
        runner->SoundTest();
        EXPECT_EQ(m.shared_ram[13] == 0, c.posts) << c.frame;
        EXPECT_EQ(m.shared_ram[0x00F], c.posts ? 0 : c.taken) << c.frame;
    }
}

}  // namespace
