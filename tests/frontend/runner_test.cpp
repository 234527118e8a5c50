// The runner on the test set, in process: ticks, stop and step, speed, key entries, the
// inputs written before each frame, menu actions and run-ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/runner.h"
#include "menu/feature_registry.h"
#include "menu/feature_values.h"
#include "menu/play_aid_state.h"
#include "menu/training.h"

namespace {

// Opens the runner on the test set with no window, the given key entries and the given feature
// settings. A failed Open is recorded as a test failure with its message, but the runner is still
// returned and the caller goes on ticking it.
std::unique_ptr<port::Runner> OpenTestSet(const std::string& keys = "", const std::string& features = "") {
    auto runner = std::make_unique<port::Runner>();
    runner->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    runner->options.headless = true;
    runner->options.keys = keys;
    runner->options.features = features;
    std::string message;
    EXPECT_TRUE(runner->Open(message)) << message;
    return runner;
}

// One character per tick: 1 when a frame ran.
std::string Ticks(port::Runner& runner, int count) {
    std::string ran;
    for (int i = 0; i < count; ++i) ran += runner.Tick() ? '1' : '0';
    return ran;
}

// Each key entry is "tick:key", comma-separated; several entries may share a tick and take effect
// in the order written.
TEST(RunnerTick, StopStepAndSpeed) {
    const struct {
        std::string keys;
        std::string ran;
    } cases[] = {
        {"", "1111"},
        {"0:-", "010101"},           // half speed: ticks 2, 4, 6 counted after the increase
        {"0:-,0:-", "00010001"},     // a quarter
        {"0:-,0:-,0:-,0:-", "0000000100000001"},  // an eighth is the slowest
        {"0:-,1:=", "0111"},
        {"0:o", "000"},              // o while running stops without a frame
        {"0:o,1:o,3:o", "0101"},     // each o while stopped is one frame
        {"0:p,1:o,1:o,2:p", "0111"},
        {"0:p,1:o,1:o,2:p,2:p", "0100"},  // p drops the step still pending
        {"0:x,0:k5", "11"},          // unknown letters and unused key numbers do nothing
    };
    for (const auto& c : cases) {
        auto runner = OpenTestSet(c.keys);
        EXPECT_EQ(Ticks(*runner, int(c.ran.size())), c.ran) << c.keys;
        // tick_count counts every tick and frame_count only the ticks that ran a frame, e.g.
        // "010101" gives 6 and 3.
        EXPECT_EQ(runner->tick_count, c.ran.size());
        EXPECT_EQ(runner->frame_count, uint64_t(std::count(c.ran.begin(), c.ran.end(), '1'))) << c.keys;
    }
}

// After the p at tick 0 the run is stopped, yet Idle stays false while a later entry could restart
// it; once the o at tick 3 has given its one frame and no entries are left, Idle turns true.
TEST(RunnerTick, IdleOnlyWhenNoKeyCanStartTheRunAgain) {
    auto runner = OpenTestSet("0:p,3:o");
    EXPECT_EQ(Ticks(*runner, 1), "0");
    EXPECT_FALSE(runner->Idle());  // the o at tick 3 is still to come
    EXPECT_EQ(Ticks(*runner, 3), "001");
    EXPECT_TRUE(runner->Idle());
}

// Counts runs of the "count" command; it lives at namespace scope because the command's lambda
// captures nothing.
int command_runs = 0;

TEST(RunnerTick, CommandsAndFeaturesFromKeyEntries) {
    port::feature_registry().commands.push_back(
        {"count", "Test", "Count", "Counts its runs.", [](korvex::Machine&) { ++command_runs; }, 7});
    // "ccount" runs the command by name and "k7" by its key number 7, giving two runs; "k0" and
    // the partial name "ccoun" run nothing. The f entries sit at tick 1, so run_ahead changes only
    // on the second tick; "fwindow_size" without a value leaves window_size reading 0.
    auto runner = OpenTestSet("0:ccount,0:k7,0:k0,0:ccoun,1:frun_ahead=2,1:fwindow_size");
    Ticks(*runner, 1);
    EXPECT_EQ(command_runs, 2);
    EXPECT_EQ(port::feature_value("run_ahead"), 0);
    Ticks(*runner, 1);
    EXPECT_EQ(port::feature_value("run_ahead"), 2);
    EXPECT_EQ(port::feature_value("window_size"), 0);
    // The registry is shared by every test in the process, so the added command is removed again.
    port::feature_registry().commands.pop_back();
}

TEST(RunnerFrame, TestSwitchAndMenuPulses) {
    auto runner = OpenTestSet();
    // The switch reads 1 on frames 2 and 3 only, as "00110000" shows: the start frame is included,
    // the end frame is not.
    runner->options.test_switch_from = 2;
    runner->options.test_switch_to = 4;
    std::string test, coin;
    for (int frame = 0; frame < 8; ++frame) {
        // Action 3 given before frame 5's tick sets bit 0x800 of p1_bits on frames 5, 6 and 7,
        // which the coin string collects.
        if (frame == 5) runner->MenuAction(3);
        Ticks(*runner, 1);
        test += char('0' + runner->machine->test_switch);
        coin += runner->machine->p1_bits & 0x800 ? '1' : '0';
    }
    EXPECT_EQ(test, "00110000");
    EXPECT_EQ(coin, "00000111");

    // Action 5 raises the test switch for a pulse. While test_switch_held is 1 the switch stays 1
    // through 7 ticks; releasing it drops the switch at the next frame, because the pulse has
    // already run out.
    runner->MenuAction(5);
    runner->test_switch_held = 1;
    Ticks(*runner, 7);
    EXPECT_EQ(runner->machine->test_switch, 1);
    runner->test_switch_held = 0;
    EXPECT_EQ(Ticks(*runner, 1), "1");
    EXPECT_EQ(runner->machine->test_switch, 0);  // the pulse ran out while the switch was held
}

TEST(RunnerFrame, MenuActionsCloseTheMenu) {
    auto runner = OpenTestSet();
    const struct {
        int code;
        bool closes;
    } cases[] = {{0, false}, {3, true}, {4, true}, {5, true}, {7, true}, {8, true}, {9, false}};
    for (const auto& c : cases) {
        runner->menu.open = true;
        runner->menu.message = "kept";
        runner->MenuAction(c.code);
        EXPECT_EQ(runner->menu.open, !c.closes) << c.code;
        EXPECT_EQ(runner->menu.message, c.code > 8 ? "" : "kept") << c.code;
    }
    // The codes in the table also leave start2_pulse at 6 and quit at 1.
    EXPECT_EQ(runner->start2_pulse, 6);
    EXPECT_EQ(runner->quit, 1);
}

// What RunFrames keeps from one run: the hash log's text, one sample vector for each tick that ran
// a frame, and the last picture.
struct RunRecord {
    std::string hash_log;
    std::vector<std::vector<int16_t>> samples;
    std::vector<uint32_t> picture;
};

// Opens a runner, not headless, that writes its hash log into a fresh temporary folder. After each
// tick that ran a frame the machine's samples are moved into the record and cleared, so each entry
// holds only that frame's sound. The log is read only after Finish.
RunRecord RunFrames(const std::string& keys, const std::string& features, int ticks) {
    testfiles::TempFolder folder;
    auto runner = std::make_unique<port::Runner>();
    runner->options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
    runner->options.keys = keys;
    runner->options.features = features;
    runner->options.hash_log = folder.Path() + "/hash.log";
    std::string message;
    EXPECT_TRUE(runner->Open(message)) << message;
    RunRecord record;
    for (int i = 0; i < ticks; ++i) {
        if (!runner->Tick()) continue;
        record.samples.push_back(runner->machine->samples);
        runner->machine->samples.clear();
    }
    runner->Picture(record.picture);
    runner->Finish();
    std::ifstream log(runner->options.hash_log);
    record.hash_log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return record;
}

TEST(RunAhead, ShowsTheGameAheadWithoutChangingTheRun) {
    const RunRecord plain = RunFrames("", "", 40);
    const RunRecord two = RunFrames("", "run_ahead=2", 40);
    const RunRecord nine = RunFrames("", "run_ahead=9", 40);  // read as 2
    // At full speed each of the 40 ticks ran a frame, so the log has one line per frame.
    EXPECT_EQ(std::count(plain.hash_log.begin(), plain.hash_log.end(), '\n'), 40);
    EXPECT_EQ(two.hash_log, plain.hash_log);
    EXPECT_EQ(two.samples, plain.samples);
    EXPECT_NE(two.picture, plain.picture);
    EXPECT_EQ(nine.picture, two.picture);
    EXPECT_EQ(nine.hash_log, plain.hash_log);

    // Off while slowed down.
    EXPECT_EQ(RunFrames("0:-", "run_ahead=2", 40).picture, RunFrames("0:-", "", 40).picture);
}

TEST(RunAhead, KeepsTrainingsInputHistoryAcrossItsPasses) {
    port::training_state() = {};  // earlier tests here ran the training command
    auto runner = OpenTestSet("", "run_ahead=2,input_display");
    Ticks(*runner, 20);
    // The first history entry counts 20 frames for 20 ticks, so the run-ahead passes do not add
    // frames to it.
    EXPECT_EQ(port::training_state().history[0].entries[0].frames, 20);
    std::vector<std::string> texts;
    for (const port::OverlayText& t : port::overlay_texts()) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{" 22  5", "5   22"}));  // drawn two frames ahead
}

}  // namespace
