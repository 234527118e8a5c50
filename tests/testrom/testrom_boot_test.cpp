// Runs the test program set on the board (68000 and Z80 interpreted) and reads back what the
// program keeps in work RAM (the table in tests/testrom/README.md), its picture and its sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/machine.h"
#include "board/png_writer.h"
#include "board/state_hash.h"
#include "board/state_stream.h"
#include "common/png_reader.h"
#include "testrom_symbols.h"
#include "board/romset/load_rom_set.h"
#include "board/romset/rom_set_description.h"

namespace {

using korvex::Machine;

const std::string kDir = VTRL_TESTROM_DIR;

// Work RAM, as listed in the README.
enum : uint32_t {
    kFrameCount = 0xFF0000, kRasterCount = 0xFF0004, kOtherCount = 0xFF000C, kLoopCount = 0xFF0010,
    kBootMark = 0xFF0014, kInput0 = 0xFF0018, kPlayerX = 0xFF0020, kPlayerY = 0xFF0022,
    kEeBefore = 0xFF0024, kEeWritten = 0xFF0026, kEeReadback = 0xFF0028, kEeStatus = 0xFF002A,
    kSoundSent = 0xFF002C, kSoundBusy = 0xFF0030, kZ80Ticks = 0xFF0034, kZ80Taken = 0xFF0036,
    kZ80BankId = 0xFF0037, kProduct = 0xFF0038, kHits = 0xFF0050, kGameState = 0xFF0054, kCredits = 0xFF8076,
    kClock = 0xFF8109,
    // Player 1's block; player 2's lies 0x400 above.
    kX = 0xFF8400, kFacing = 0xFF840A, kHealth = 0xFF8450, kHealth2 = 0xFF8452, kGauge = 0xFF851F,
    kP2 = 0x400,
};

// The test set as its own description names it, whatever set table the game is built with.
const korvex::RomSet& TestSet() {
    static korvex::RomSet set = [] {
        std::map<std::string, std::string> lists;
        std::ifstream in(kDir + "/vtrl_set.txt");
        std::string key, rest;
        while (in >> key && std::getline(in, rest)) lists[key] = rest;
        korvex::RomSetDescription description(lists["program"], lists["graphics"], lists["sound"],
                                              lists["samples"], "vtrl", "vtrl");
        korvex::RomSet loaded;
        std::string error;
        EXPECT_TRUE(korvex::LoadRomSet(kDir + "/vtrl.zip", description, loaded, error)) << error;
        return loaded;
    }();
    return set;
}

class TestProgramOnBoard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(TestSet().program.empty());
        board = std::make_unique<Machine>(TestSet());
    }

    void Run(int frames, uint16_t p1_bits = 0, uint16_t p2_bits = 0) {
        board->p1_bits = p1_bits;
        board->p2_bits = p2_bits;
        for (int i = 0; i < frames; ++i) board->RunFrame();
    }

    uint32_t Byte(uint32_t address) const { return board->work_ram[address & 0xFFFF]; }
    uint32_t Word(uint32_t address) const { return Byte(address) << 8 | Byte(address + 1); }
    uint32_t Long(uint32_t address) const { return Word(address) << 16 | Word(address + 2); }

    std::unique_ptr<Machine> board;
};

TEST_F(TestProgramOnBoard, BootsAndKeepsItsCounts) {
    Run(200);
    const struct {
        const char* what;
        uint32_t value, expected;
    } checks[] = {
        {"boot mark", Long(kBootMark), 0x5654524C},  {"other exceptions", Long(kOtherCount), 0},
        {"multiplier", Long(kProduct), 0x06260060},  {"EEPROM status", Word(kEeStatus), 1},
        {"Z80 bank marker", Byte(kZ80BankId), 2},     {"mailbox busy", Long(kSoundBusy), 0},
        {"demo strikes", Long(kHits), 2},
    };
    for (const auto& check : checks) EXPECT_EQ(check.value, check.expected) << check.what;

    uint32_t frames = Long(kFrameCount);
    EXPECT_GT(frames, 150u);
    EXPECT_LE(frames, 200u);
    EXPECT_NEAR(Long(kLoopCount), frames, 1);
    EXPECT_NEAR(Long(kRasterCount), frames, 1);
    EXPECT_GE(Long(kSoundSent), 2u);
    EXPECT_EQ(Byte(kZ80Taken), Long(kSoundSent) & 0xFF);
    EXPECT_NEAR(Word(kZ80Ticks), frames * 4.19, 50);  // 250 Hz ticks, 16.768 ms frames
}

TEST_F(TestProgramOnBoard, KeepsItsEepromWordAcrossResets) {
    const struct {
        uint16_t before, written;
    } boots[] = {{0xFFFF, 0x0000}, {0x0000, 0x0001}, {0x0001, 0x0002}};
    for (const auto& boot : boots) {
        board->Reset();
        Run(60);
        EXPECT_EQ(Word(kEeBefore), boot.before);
        EXPECT_EQ(Word(kEeWritten), boot.written);
        EXPECT_EQ(Word(kEeReadback), boot.written);
        EXPECT_EQ(board->eeprom.words[0], boot.written);
    }
    EXPECT_TRUE(board->eeprom.dirty);
}

TEST_F(TestProgramOnBoard, SteersTheMarkerWithPlayerOnesDirections) {
    const struct {
        uint16_t bits;
        int dx, dy;
    } moves[] = {{0x001, 10, 0}, {0x002, -10, 0}, {0x004, 0, 10}, {0x008, 0, -10}, {0x010, 0, 0}};
    Run(60);
    for (const auto& move : moves) {
        int x = static_cast<int>(Word(kPlayerX)), y = static_cast<int>(Word(kPlayerY));
        Run(10, move.bits);
        EXPECT_EQ(Word(kInput0), 0xFFFFu & ~move.bits) << move.bits;
        EXPECT_EQ(static_cast<int>(Word(kPlayerX)) - x, move.dx) << move.bits;
        EXPECT_EQ(static_cast<int>(Word(kPlayerY)) - y, move.dy) << move.bits;
    }
}

// A round from the inputs: a coin, player 2's start, both walking, strikes that land within
// reach, pushes, gauges, and the fighters turning as they pass each other.
TEST_F(TestProgramOnBoard, PlaysARoundFromTheInputs) {
    struct Check {
        uint32_t address;
        int bytes;
        uint32_t value;
    };
    const struct {
        const char* what;
        int frames;
        uint16_t p1, p2;
        std::vector<Check> checks;
    } steps[] = {
        {"coin", 2, 0x0800, 0, {{kCredits, 1, 1}, {kGameState, 2, 0}}},
        {"start", 2, 0, 0x0400,
         {{kCredits, 1, 0}, {kGameState, 2, 1}, {kClock, 1, 99}, {kX, 2, 80}, {kX + kP2, 2, 272},
          {kHealth, 2, 144}, {kHealth + kP2, 2, 144}, {kFacing, 2, 1}, {kFacing + kP2, 2, 0}}},
        {"player 2 walks left", 80, 0, 0x0002, {{kX + kP2, 2, 112}, {kX, 2, 80}}},
        {"heavy kick held", 14, 0, 0x0200,
         {{kHealth, 2, 130}, {kHealth2, 2, 130}, {kX, 2, 74}, {kGauge + kP2, 1, 16}, {kGauge, 1, 8},
          {kHealth + kP2, 2, 144}}},
        {"player 1 walks past", 35, 0x0001, 0, {{kX, 2, 144}, {kFacing, 2, 0}, {kFacing + kP2, 2, 1}}},
        {"light punch to the left", 14, 0x0010, 0,
         {{kHealth + kP2, 2, 140}, {kX + kP2, 2, 106}, {kGauge, 1, 24}, {kGauge + kP2, 1, 24}, {kClock, 1, 97}}},
        {"apart", 20, 0x0001, 0x0002, {{kX, 2, 184}, {kX + kP2, 2, 66}}},
        {"light punch out of reach", 14, 0x0010, 0, {{kHealth + kP2, 2, 140}, {kGauge, 1, 24}}},
    };
    Run(60);
    const uint32_t demo_hits = Long(kHits);
    for (const auto& step : steps) {
        Run(1);  // released: each step's buttons are pressed anew
        Run(step.frames, step.p1, step.p2);
        for (const Check& check : step.checks) {
            const uint32_t value = check.bytes == 1 ? Byte(check.address) : Word(check.address);
            EXPECT_EQ(value, check.value) << step.what << std::hex << " at " << check.address;
        }
    }
    EXPECT_EQ(Long(kHits), demo_hits + 2);
}

// The first command plays a tone panned fully left; nothing else sounds before the next one.
TEST_F(TestProgramOnBoard, FirstSoundCommandPlaysATonePannedLeft) {
    size_t left = 0, right = 0;
    for (int frame = 0; frame < 90; ++frame) {
        board->samples.clear();
        board->RunFrame();
        for (size_t i = 0; i + 1 < board->samples.size(); i += 2) {
            left += board->samples[i] != 0;
            right += board->samples[i + 1] != 0;
        }
    }
    EXPECT_EQ(Long(kSoundSent), 1u);
    EXPECT_GT(left, 1000u);
    EXPECT_EQ(right, 0u);
}

TEST_F(TestProgramOnBoard, DrawsItsTextPanel) {
    Run(30);
    const struct {
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {8, 144, 0x000000},   // panel: pen 0 of the text palette
        {17, 152, 0xFFFFFF},  // top left of the title's "V": palette 5, pen 1
        {19, 152, 0x000000},  // the gap inside the "V"
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(board->picture[static_cast<size_t>(p.y * board->line_pitch + p.x)], p.colour) << p.x << "," << p.y;
    }
}

// The scene at frame 120 (all three layers, row scroll, the demo's fighters, the game's display
// and the text panel),
// pixel for pixel against the picture kept with the tests; the fresh one is written beside.
TEST_F(TestProgramOnBoard, Frame120MatchesItsReferencePicture) {
    Run(120);
    const std::string fresh = ::testing::TempDir() + "testrom_frame120.png";
    std::string message;
    ASSERT_TRUE(korvex::WritePng(fresh, board->picture.data(), board->line_pitch, Machine::kPictureHeight,
                                 board->line_pitch, message))
        << message;
    test_png::Png reference;
    std::string error;
    ASSERT_TRUE(test_png::ReadPng(std::string(VTRL_TEST_DATA) + "/testrom/frame120.png", reference, error)) << error;
    ASSERT_EQ(reference.width, uint32_t(board->line_pitch));
    ASSERT_EQ(reference.height, uint32_t(Machine::kPictureHeight));
    size_t differing = 0;
    for (size_t i = 0; i < reference.pixels.size(); ++i) differing += reference.pixels[i] != board->picture[i];
    EXPECT_EQ(differing, 0u) << "see " << fresh;
}

// Pitch of a channel in windows of 2048 samples, from the span of its rising zero crossings;
// windows with fewer than four crossings are left out.
std::vector<double> WindowFrequencies(const std::vector<int16_t>& channel) {
    constexpr size_t kWindow = 2048;
    std::vector<double> frequencies;
    for (size_t start = 0; start + kWindow <= channel.size(); start += kWindow) {
        size_t first = 0, last = 0, crossings = 0;
        for (size_t i = start + 1; i < start + kWindow; ++i) {
            if (channel[i - 1] >= 0 || channel[i] < 0) continue;
            if (crossings++ == 0) first = i;
            last = i;
        }
        if (crossings >= 4) frequencies.push_back(double(crossings - 1) * 24038.0 / double(last - first));
    }
    return frequencies;
}

bool Heard(const std::vector<double>& frequencies, double hz) {
    for (double f : frequencies)
        if (std::abs(f - hz) < hz * 0.01) return true;
    return false;
}

// Through the sound driver the first command plays the music: its melody on the left (C5 E5 G5)
// and its bass on the right (C3 G2), each at its note's frequency; nothing else sounds yet.
TEST_F(TestProgramOnBoard, PlaysItsMusicThroughTheDriver) {
    ASSERT_NE(board->sound_driver, nullptr);
    board->sound_mode = Machine::kSoundDriver;
    std::vector<int16_t> left, right;
    for (int frame = 0; frame < 96; ++frame) {
        board->samples.clear();
        board->RunFrame();
        for (size_t i = 0; i + 1 < board->samples.size(); i += 2) {
            left.push_back(board->samples[i]);
            right.push_back(board->samples[i + 1]);
        }
    }
    EXPECT_EQ(Long(kSoundSent), 1u);
    std::vector<double> melody = WindowFrequencies(left), bass = WindowFrequencies(right);
    for (double hz : {751.2, 946.4, 1125.5}) EXPECT_TRUE(Heard(melody, hz)) << hz;
    for (double hz : {187.8, 140.7}) EXPECT_TRUE(Heard(bass, hz)) << hz;
    EXPECT_FALSE(Heard(melody, 187.8));
    EXPECT_FALSE(Heard(bass, 751.2));
}

// Hash and sound of every frame, with the driver playing.
struct DriverRun {
    std::vector<uint32_t> hashes;
    std::vector<int16_t> samples;
};

void RunWithDriver(Machine& m, int frames, DriverRun& run) {
    m.sound_mode = Machine::kSoundDriver;
    for (int frame = 0; frame < frames; ++frame) {
        m.samples.clear();
        m.RunFrame();
        run.hashes.push_back(korvex::StateHash(m, korvex::HashScope::Everything));
        run.samples.insert(run.samples.end(), m.samples.begin(), m.samples.end());
    }
}

// Two runs through the driver agree frame for frame, and a state saved while the effects play
// carries on in a new board exactly as the run it came from.
TEST_F(TestProgramOnBoard, DriverRunsRepeatAndResumeFromASavedState) {
    DriverRun first, second, resumed, tail;
    RunWithDriver(*board, 200, first);
    std::vector<uint8_t> state;
    StateStream save(&state, true);
    board->Serialize(save);
    RunWithDriver(*board, 100, tail);

    Machine again(TestSet());
    RunWithDriver(again, 200, second);
    EXPECT_EQ(second.hashes, first.hashes);
    EXPECT_EQ(second.samples, first.samples);

    Machine loaded(TestSet());
    StateStream load(&state, false);
    loaded.Serialize(load);
    ASSERT_TRUE(load.Ok());
    RunWithDriver(loaded, 100, resumed);
    EXPECT_EQ(resumed.hashes, tail.hashes);
    EXPECT_EQ(resumed.samples, tail.samples);
    EXPECT_GE(Long(kSoundSent), 3u);  // music, effect and single note by the save
}

// All eight of the program's commands through the driver (music, effects, a note, a sampled
// sound, fades, stop): the samples are the ones the board has always made of them.
TEST_F(TestProgramOnBoard, DriverSoundsThePinnedSamplesOfEveryCommand) {
    DriverRun run;
    RunWithDriver(*board, 8 * 64 + 40, run);
    EXPECT_EQ(Long(kSoundSent), 8u);
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a over the 16-bit samples
    for (int16_t sample : run.samples) hash = (hash ^ uint16_t(sample)) * 0x100000001B3ull;
    EXPECT_EQ(run.samples.size(), 2u * 222460);
    EXPECT_EQ(hash, 0xA3B792C015433C8Cull);
}

// Native code calls one of the program's routines and gets control back.
TEST_F(TestProgramOnBoard, RoutineCalledFromNativeCodeComesBack) {
    Run(10);
    korvex::M68K& cpu = board->m68k;
    for (uint32_t a = kProduct; a < kProduct + 4; ++a) board->work_ram[a & 0xFFFF] = 0;
    uint32_t sp = cpu.a[7];
    korvex::CallGameRoutine(cpu, testrom_symbols::check_multiplier);
    EXPECT_EQ(cpu.pc, 0xFEDCBAu);
    EXPECT_EQ(cpu.a[7], sp);
    EXPECT_EQ(Long(kProduct), 0x06260060u);
}

}  // namespace
