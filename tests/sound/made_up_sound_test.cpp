// The sound test's made-up material: the generator, the items it writes into a sound program's
// song table and the commands it composes. Expected bytes are worked out by hand from the draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "common/sound_program_fixture.h"
#include "sound/sound_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t EntryAddress(const Bytes& program, uint32_t table, uint32_t j) {
    const uint32_t at = table + 5 + 4 * j;
    return uint32_t(program[at]) << 16 | uint32_t(program[at + 1]) << 8 | program[at + 2];
}

TEST(MadeUpSound, GeneratorDraws) {
    uint64_t state = 1;
    EXPECT_EQ(korvex::SoundTestDraw(state), 0x362BB7D6u);
    EXPECT_EQ(korvex::SoundTestDraw(state), 0x41344359u);
    EXPECT_EQ(korvex::SoundTestDraw(state), 0x52FD70CCu);
}

// Music or an effect with one track: the 33-byte header pointing at the track right after it.
Bytes OneTrackItem(uint8_t kind, int voice, const Bytes& track) {
    Bytes item(33 + track.size(), 0);
    item[0] = kind;
    item[2 + 2 * voice] = 33;
    std::copy(track.begin(), track.end(), item.begin() + 33);
    return item;
}

// One free entry: the first item lands at 0x30000 and every later one is dropped.
TEST(MadeUpSound, FirstItemOfEachKind) {
    const Bytes prologue_music = {0xC1, 0x01, 0xF4, 0xC2, 0x00, 0xC4, 0x2B, 0xC6, 0x4B, 0xC8, 0x7D, 0xDE, 0x65,
                                  0xDF, 0xC5, 0xDF, 0xAB, 0xDC, 0xDE, 0xDD, 0x21, 0xDD, 0x1B, 0xC3, 0xC0, 0xE1,
                                  0x6A, 0xC5, 0x45, 0xE2, 0x4B, 0xE0, 0x00, 0xE3, 0x0C, 0xC9, 0x65, 0xE6, 0x2E};
    Bytes music = prologue_music;
    music.insert(music.end(), {
        0xC7, 0x47,                                            // music only: pan
        0xC0, 0xD3, 0xAC, 0x43, 0x49, 0x3B,                    // a note
        0xDB, 0x00, 0x0C,                                      // 12 bytes to the end of the repeat:
        0xBF, 0xB7, 0x83, 0x42, 0x34,                          // marked note with its 0x81-0x83 byte,
        0xBC, 0x53, 0x0A, 0x01, 0x20,                          // note with its 0x01 byte,
        0xD7, 0x02,                                            // repeat count 0 drawn, 2 written
        0xCD, 0x00, 0x06, 0xCB, 0x81, 0x4E, 0x77, 0x29, 0xCA,
        0x9D, 0x48, 0x7E, 0x0E,
        0xCC, 0x00, 0x04, 0x8C, 0x44, 0x10, 0x23,
        0xCB, 0xFF});
    const Bytes effect = {0xC1, 0x01, 0x82, 0xC2, 0x00, 0xC4, 0x0A, 0xC6, 0x71, 0xC8, 0x60, 0xDE, 0x63, 0xDF,
                          0xE5, 0xDF, 0x93, 0xDC, 0xE9, 0xDD, 0x7E, 0xDD, 0x10, 0xC3, 0xEC, 0xE1, 0x51, 0xC5,
                          0x01, 0xE2, 0x6C, 0xE0, 0x01, 0xE3, 0x27, 0xC9, 0x3F, 0xE6, 0x5A,  // no pan event
                          0xC0, 0xD3, 0x88, 0x4E, 0x21, 0x08, 0xDB, 0x00, 0x0A, 0xBE, 0xA5, 0x0B, 0x01, 0x8B,
                          0x2B, 0x4B, 0x13, 0xD7, 0x01, 0xCD, 0x00, 0x06, 0xCB, 0xA5, 0x53, 0x34, 0x3B, 0xCA,
                          0x90, 0x4F, 0x0A, 0x18, 0xCC, 0x00, 0x05, 0xAB, 0x3F, 0x83, 0x66, 0x3C, 0xCB, 0xFF};

    const struct {
        uint64_t seed;
        Bytes item;
    } cases[] = {
        {2, {0x88, 0x18, 0x00, 0x3C, 0x00, 0x1C, 0x26, 0x00, 0x2D, 0x4A, 0xA7}},  // single note
        {5, {0x92, 0x1A, 0x0F, 0x00, 0x0B}},                                      // sampled sound
        {234, [] { Bytes none(33, 0); none[0] = 0x04; return none; }()},          // effect, no tracks
        {5470, OneTrackItem(0x00, 9, music)},
        {80, OneTrackItem(0x0A, 15, effect)},
    };
    for (const auto& c : cases) {
        SoundProgramFixture fixture(0x31000);
        fixture.SongTable(0, 0, {0});
        uint64_t state = c.seed;
        korvex::WriteSoundTestItems(state, fixture.bytes);
        EXPECT_EQ(EntryAddress(fixture.bytes, SoundProgramFixture::kSongTable, 0), 0x30000u) << c.seed;
        const Bytes placed(fixture.bytes.begin() + 0x30000, fixture.bytes.begin() + 0x30000 + long(c.item.size()) + 16);
        Bytes expected = c.item;
        expected.resize(c.item.size() + 16, 0);
        EXPECT_EQ(placed, expected) << c.seed;
    }
}

// Items take free entries in order, packed from 0x30000 while they fit; used entries and
// everything else but the patched instrument records stay as they were.
TEST(MadeUpSound, ItemsTakeOnlyFreeEntriesAndStayInTheProgram) {
    constexpr uint32_t kSize = 0x30334, kTable = SoundProgramFixture::kSongTable;
    constexpr uint32_t kInstruments = SoundProgramFixture::kInstrumentTables;
    SoundProgramFixture fixture(kSize);
    fixture.SongTable(0, 0, {0x5000, 0, 0, 0x5100, 0, 0, 0, 0, 0, 0, 0, 0});
    for (uint32_t r = 38; r < 62; ++r) {
        fixture.Byte(kInstruments + 8 * r + 1, 0x11);
        fixture.Byte(kInstruments + 8 * r + 5, 0x11);
    }
    const Bytes before = fixture.bytes;
    uint64_t state = 12;
    korvex::WriteSoundTestItems(state, fixture.bytes);
    ASSERT_EQ(fixture.bytes.size(), kSize);

    // The item at 0x30329 ends right at the program's end; the next finds no room at the last
    // free entry, and later ones no entry at all.
    const std::vector<uint32_t> entries = {0x05000, 0x30000, 0x3000B, 0x05100, 0x30010, 0x3001B,
                                           0x301DA, 0x3024F, 0x3025A, 0x3031E, 0x30329, 0};
    for (uint32_t j = 0; j < entries.size(); ++j) EXPECT_EQ(EntryAddress(fixture.bytes, kTable, j), entries[j]) << j;

    for (uint32_t r = 38; r < 62; ++r) {
        EXPECT_EQ(fixture.bytes[kInstruments + 8 * r + 1], r >= 50 && r < 60 ? 0x91 : 0x11) << r;
        EXPECT_EQ(fixture.bytes[kInstruments + 8 * r + 5], r >= 40 && r < 50 ? 0x00 : 0x11) << r;
    }
    std::set<uint32_t> allowed;
    for (uint32_t j = 0; j < entries.size(); ++j)
        for (uint32_t k = 0; k < 3; ++k) allowed.insert(kTable + 5 + 4 * j + k);
    for (uint32_t r = 40; r < 60; ++r) allowed.insert(kInstruments + 8 * r + (r < 50 ? 5 : 1));
    for (uint32_t at = 0; at < 0x30000; ++at) {
        if (fixture.bytes[at] != before[at]) {
            EXPECT_TRUE(allowed.count(at)) << std::hex << at;
        }
    }
}

// Tables that point past a short program: nothing is read or written outside it.
TEST(MadeUpSound, ShortProgramIsLeftAlone) {
    constexpr uint32_t kInstruments = SoundProgramFixture::kInstrumentTables;
    SoundProgramFixture fixture(0x31000);
    fixture.SongTable(0, 0, std::vector<uint32_t>(100, 0));  // entries run past the cuts below
    for (uint32_t r = 40; r < 50; ++r) fixture.Byte(kInstruments + 8 * r + 5, 0x11);
    // Cut inside the song pointer, inside the song table, inside instrument record 45.
    for (size_t size : {size_t(0x3FE1), size_t(0x4008), size_t(kInstruments + 8 * 45 + 3)}) {
        Bytes program(fixture.bytes.begin(), fixture.bytes.begin() + long(size));  // capacity = size
        Bytes expected = program;
        for (uint32_t r = 40; r < 50; ++r)
            if (kInstruments + 8 * r + 5 < size) expected[kInstruments + 8 * r + 5] = 0;
        uint64_t state = 3;
        korvex::WriteSoundTestItems(state, program);
        EXPECT_EQ(program, expected) << std::hex << size;
    }
}

TEST(MadeUpSound, Commands) {
    const struct {
        uint64_t seed;
        uint16_t song;
        std::array<uint8_t, 16> command;
        uint16_t next_song;
    } cases[] = {
        // songs: pan mode 0 without a further draw, or drawn
        {1, 7, {0x00, 0x07, 0, 0, 0, 0, 0x00, 0x0C, 0x1E, 0x00, 0xF3, 0x02, 0xF6, 0, 0, 0}, 8},
        {3, 7, {0x00, 0x07, 0, 0, 0, 0, 0x03, 0x22, 0x18, 0x02, 0x5F, 0x02, 0xB9, 0, 0, 0}, 8},
        {1, 0xFFFF, {0xFF, 0xFF, 0, 0, 0, 0, 0x00, 0x0C, 0x1E, 0x00, 0xF3, 0x02, 0xF6, 0, 0, 0}, 0},
        // control: byte 3 drawn or 0xFF; byte 4 by sub-command
        {2, 7, {0xFF, 0x06, 0x88, 0x03, 0x4B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7},
        {7, 7, {0xFF, 0x04, 0x31, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7},
        {60, 7, {0xFF, 0x02, 0x01, 0xFF, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 7},
    };
    for (const auto& c : cases) {
        uint64_t state = c.seed;
        uint16_t song = c.song;
        EXPECT_EQ(korvex::ComposeSoundTestCommand(state, song), c.command) << c.seed;
        EXPECT_EQ(song, c.next_song) << c.seed;
    }
}

// Over many commands: about 11 in 16 name songs; every sub-command but 10 and 11 comes.
TEST(MadeUpSound, CommandMix) {
    uint64_t state = 99;
    uint16_t song = 0;
    std::set<uint8_t> controls;
    constexpr int kCommands = 4096;
    for (int k = 0; k < kCommands; ++k) {
        const auto command = korvex::ComposeSoundTestCommand(state, song);
        if (command[0] == 0xFF) controls.insert(command[1]);
    }
    EXPECT_NEAR(double(song) / kCommands, 11.0 / 16, 0.03);
    EXPECT_EQ(controls, (std::set<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}));
}

}  // namespace
