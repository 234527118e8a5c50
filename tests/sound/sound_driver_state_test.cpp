/*
 * Checks the driver's save-state chunk and a few basics around it. It covers recognising the sound
 * program by its size and by the text at offset 22, the fixed chunk layout with its "VRDS" tag and
 * start-countdown byte, and little-endian field offsets. It also checks byte-for-byte round trips,
 * how loading fails on a wrong tag or a short chunk, what Reset clears and keeps, how ring slots
 * are indexed, and ROM reads past the program's end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "board/state_stream.h"
#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

// The layout is a 308-byte header, 16 effect tracks of 112 bytes from 308 to 2100, 16 music tracks
// of 112 bytes up to 3892, and three ADPCM slots of 28 bytes, which ends at 3976.
constexpr size_t kChunkSize = 3976;

std::vector<uint8_t> SaveChunk(SoundDriver& driver) {
    std::vector<uint8_t> bytes;
    // The true flag makes the stream write into bytes; the loading tests pass false to read from a
    // chunk instead.
    StateStream stream(&bytes, true);
    driver.Serialize(stream);
    return bytes;
}

TEST(SoundDriverState, RecognisesOnlyItsOwnProgram) {
    struct Case {
        const char* what;
        size_t size;
        std::function<void(std::vector<uint8_t>&)> change;
        bool recognised;
    } cases[] = {
        {"fixture", 0x8000, nullptr, true},
        {"larger", 0x40000, nullptr, true},
        {"one byte short", 0x7FFF, nullptr, false},
        {"one blank fewer", 0x8000,
         [](std::vector<uint8_t>& b) { std::memcpy(b.data() + 22, "2.01b /KELT     1996  /APRIL ", 29); }, false},
        {"text one byte later", 0x8000,
         [](std::vector<uint8_t>& b) { std::memmove(b.data() + 23, b.data() + 22, 29); }, false},
    };
    // Each case builds a fresh fixture image of the given size and optionally edits it before
    // asking Recognizes. Any image of at least 0x8000 bytes with the text in place is accepted,
    // but one byte short fails. Changing the text's spacing, or moving it one byte later, also
    // fails.
    for (const Case& c : cases) {
        std::vector<uint8_t> program = SoundProgramFixture(c.size).bytes;
        if (c.change) c.change(program);
        EXPECT_EQ(SoundDriver::Recognizes(program.data(), program.size()), c.recognised) << c.what;
    }
    // A null program is refused even with a valid size.
    EXPECT_FALSE(SoundDriver::Recognizes(nullptr, 0x8000));
}

// A newly built driver saves a chunk that is all zero except the tag and byte 4, the start
// countdown of 2. It also puts 0x77 in the last shared RAM byte and makes no chip writes.
TEST(SoundDriverState, FreshChunkIsZeroButTheStartCountdown) {
    RecordingDriver d{SoundProgramFixture{}};
    std::vector<uint8_t> chunk = SaveChunk(*d.driver);
    ASSERT_EQ(chunk.size(), kChunkSize);
    std::vector<uint8_t> expected(kChunkSize, 0);
    std::memcpy(expected.data(), "VRDS", 4);
    expected[4] = 2;
    EXPECT_EQ(chunk, expected);
    EXPECT_EQ(d.shared_ram[0xFFF], 0x77);
    EXPECT_TRUE(d.writes.empty());
}

// Each field lands at its place in the chunk, least significant byte first.
TEST(SoundDriverState, FieldsSitAtTheirChunkOffsets) {
    // The set function changes one field of the state, and bytes is what must appear at offset,
    // with every other byte as in a fresh chunk.
    struct Case {
        const char* field;
        std::function<void(SoundDriverState&)> set;
        size_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"skip countdown", [](SoundDriverState& s) { s.skip_countdown = 0x5A; }, 5, {0x5A}},
        {"pending ADPCM steps", [](SoundDriverState& s) { s.pending_adpcm = 0x33; }, 10, {0x33}},
        {"ring byte 0", [](SoundDriverState& s) { s.ring[0] = 0x11; }, 11, {0x11}},
        {"ring byte 255", [](SoundDriverState& s) { s.ring[255] = 0x22; }, 266, {0x22}},
        {"ring indices", [](SoundDriverState& s) { s.ring_write = 0x30, s.ring_read = 0x10; }, 267, {0x30, 0x10}},
        {"attenuations", [](SoundDriverState& s) { s.global_attenuation = 7, s.music_attenuation = 9; }, 270,
         {7, 9}},
        {"song count", [](SoundDriverState& s) { s.song_count = 0x1234; }, 272, {0x34, 0x12}},
        {"song table base", [](SoundDriverState& s) { s.song_table = 0x00054005; }, 276, {0x05, 0x40, 0x05, 0}},
        {"last start", [](SoundDriverState& s) { s.last_start = 0x123456; }, 280, {0x56, 0x34, 0x12, 0}},
        {"tempo offset", [](SoundDriverState& s) { s.tempo_offset = -2; }, 286, {0xFE, 0xFF}},
        {"pitch offset", [](SoundDriverState& s) { s.pitch_offset = 0x0150; }, 288, {0x50, 0x01}},
        {"fade A", [](SoundDriverState& s) { s.fade_a_direction = 0xFF, s.fade_a_step = 0x0102, s.fade_a_level = 0x0304; },
         290, {0xFF, 0, 0x02, 0x01, 0x04, 0x03}},
        {"fade B target", [](SoundDriverState& s) { s.fade_b_target = 0xFFFE; }, 302, {0xFE, 0xFF}},
        {"echo length", [](SoundDriverState& s) { s.echo_length = 1370; }, 304, {0x5A, 0x05}},
        {"effect 0 time", [](SoundDriverState& s) { s.effect[0].time = 0xFFFFFF00; }, 308 + 4, {0, 0xFF, 0xFF, 0xFF}},
        {"effect 1 state", [](SoundDriverState& s) { s.effect[1].state = 0x80; }, 308 + 112, {0x80}},
        {"effect 2 loop mark 3", [](SoundDriverState& s) { s.effect[2].loop_marks[3] = 0x012345; },
         308 + 224 + 36, {0x45, 0x23, 0x01, 0}},
        {"effect 15 tremolo depth", [](SoundDriverState& s) { s.effect[15].tremolo_depth = 0xBEEF; },
         308 + 15 * 112 + 108, {0xEF, 0xBE}},
        {"music 0 pitch fields", [](SoundDriverState& s) { s.music[0].pitch_base = 0x0102, s.music[0].transpose = -1,
                                                                s.music[0].transpose_offset = 3, s.music[0].detune = -4; },
         2100 + 40, {0x02, 0x01, 0xFF, 0x03, 0xFC, 0xFF}},
        {"music 3 envelope", [](SoundDriverState& s) { s.music[3].envelope = 4, s.music[3].envelope_rate = 0x0201; },
         2100 + 336 + 66, {4, 0, 0x01, 0x02}},
        {"music 5 sample number", [](SoundDriverState& s) { s.music[5].sample_number = 0xFF00; },
         2100 + 560 + 80, {0x00, 0xFF}},
        {"music 15 pan block", [](SoundDriverState& s) {
             // The pan block occupies 10 bytes at track offset 90. It holds mode 02, a zero byte,
             // at 0x1080 as 80 10, step E0, target 32, speed -256 as 00 FF, and 0x0120 as 20 01.
             // The track's delay follows at offset 100.
             s.music[15].pan = PanBlock{0x02, 0, 0x1080, 0xE0, 32, -256, 0x0120};
         },
         2100 + 15 * 112 + 90, {0x02, 0, 0x80, 0x10, 0xE0, 32, 0x00, 0xFF, 0x20, 0x01}},
        {"music 15 delay", [](SoundDriverState& s) { s.music[15].delay = 4; }, 2100 + 15 * 112 + 100, {4}},
        {"ADPCM 0 left", [](SoundDriverState& s) { s.adpcm[0].left = 0x0064; }, 3892 + 4, {0x64, 0}},
        {"ADPCM 1 bank and start", [](SoundDriverState& s) { s.adpcm[1].bank = 3, s.adpcm[1].start = 0x1234; },
         3892 + 28 + 10, {3, 0, 0x34, 0x12}},
        {"ADPCM 2 pan at and delay", [](SoundDriverState& s) { s.adpcm[2].pan.at = 0x2000, s.adpcm[2].delay = 4; },
         3892 + 56 + 18, {0x00, 0x20, 0, 0, 0, 0, 0, 0, 4}},
    };
    // Every case starts from a fresh driver, so the expected chunk is the fresh pattern with only
    // the case's bytes overlaid.
    for (const Case& c : cases) {
        RecordingDriver d{SoundProgramFixture{}};
        c.set(d->state);
        std::vector<uint8_t> chunk = SaveChunk(*d.driver);
        ASSERT_EQ(chunk.size(), kChunkSize);
        std::vector<uint8_t> expected(kChunkSize, 0);
        std::memcpy(expected.data(), "VRDS", 4);
        expected[4] = 2;
        // Multi-byte fields are little-endian: for example, the song table 0x00054005 appears as
        // 05 40 05 00.
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + long(c.offset));
        EXPECT_EQ(chunk, expected) << c.field;
    }
}

// Whatever a chunk holds, loading and saving gives it back byte for byte, reserved bytes too.
TEST(SoundDriverState, AnyBlockRoundTrips) {
    // The fixed seed keeps the random chunks the same on every run. Only the tag is forced so that
    // loading accepts the chunk; every other byte, including the countdown and reserved bytes, is
    // random and must come back unchanged.
    std::mt19937 random(18);
    for (int round = 0; round < 4; ++round) {
        std::vector<uint8_t> chunk(kChunkSize);
        for (auto& byte : chunk) byte = uint8_t(random());
        std::memcpy(chunk.data(), "VRDS", 4);
        RecordingDriver d{SoundProgramFixture{}};
        StateStream load(&chunk, false);
        d->Serialize(load);
        EXPECT_TRUE(load.Ok());
        // Loading must consume exactly the whole chunk, no more and no less.
        EXPECT_EQ(load.Position(), kChunkSize);
        EXPECT_EQ(SaveChunk(*d.driver), chunk);
    }
}

TEST(SoundDriverState, WrongTagOrShortChunk) {
    std::vector<uint8_t> good(kChunkSize, 0);
    std::memcpy(good.data(), "VRDS", 4);
    // A countdown of 9 differs from the default of 2, so each case can tell whether the block
    // after the tag was loaded.
    good[4] = 9;
    struct Case {
        const char* what;
        size_t length;
        bool wrong_tag;
        bool ok;
        size_t position;
        // A wrong tag still loads the block but reports failure. A chunk one byte short reads only
        // the 4-byte tag and leaves the state alone. Three bytes are too few even for the tag, so
        // the position stays at 0.
        uint8_t start_countdown;  // 9 when the block was taken, 2 when it was left alone
    } cases[] = {
        {"whole", kChunkSize, false, true, kChunkSize, 9},
        {"wrong tag: the block is still taken", kChunkSize, true, false, kChunkSize, 9},
        {"block one byte short", kChunkSize - 1, false, false, 4, 2},
        {"three bytes of tag", 3, false, false, 0, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + long(c.length));
        if (c.wrong_tag) bytes[0] = 'X';
        RecordingDriver d{SoundProgramFixture{}};
        StateStream load(&bytes, false);
        d->Serialize(load);
        EXPECT_EQ(load.Ok(), c.ok) << c.what;
        EXPECT_EQ(load.Position(), c.position) << c.what;
        EXPECT_EQ(d->state.start_countdown, c.start_countdown) << c.what;
    }
}

// A reset starts the program over but keeps what the board set: the follow flag and the estimate.
TEST(SoundDriverState, ResetClearsTheBlockAndMarksReadyUnlessFollowing) {
    for (uint8_t follow : {0, 1}) {
        RecordingDriver d{SoundProgramFixture{}};
        // The ready byte is set to 0xFF first, so the test can see whether Reset writes 0x77
        // there.
        d.shared_ram[0xFFF] = 0xFF;
        d->follow = follow;
        d->cycle_accumulator = 1234;
        d->state.music[4].state = 0xFF;
        d->state.ring_write = 0x40;
        d->Reset();
        // With follow set, Reset leaves the shared byte as it was; without it, Reset writes 0x77.
        // In both cases follow and cycle_accumulator survive, while the state block is cleared and
        // the countdown returns to 2.
        EXPECT_EQ(d.shared_ram[0xFFF], follow ? 0xFF : 0x77);
        EXPECT_EQ(d->follow, follow);
        EXPECT_EQ(d->cycle_accumulator, 1234u);
        EXPECT_EQ(d->state.music[4].state, 0);
        EXPECT_EQ(d->state.ring_write, 0);
        EXPECT_EQ(d->state.start_countdown, 2);
    }
}

TEST(SoundDriverState, RingSlotsStayInsideTheRingForAnyIndex) {
    SoundDriverState state;
    // The indices include unaligned ones such as 0xF1, 0xFF and 0x0F to show the low nibble is
    // dropped.
    for (int index : {0x00, 0x10, 0xF0, 0xF1, 0xFF, 0x0F}) {
        auto slot = state.RingSlot(uint8_t(index));
        // RingSlot starts at index & 0xF0, so 0xF1 and 0xFF both give ring + 0xF0, and the slot
        // ends no later than the ring's last byte.
        EXPECT_EQ(slot.data(), state.ring + (index & 0xF0)) << index;
        EXPECT_LE(slot.data() + slot.size(), std::end(state.ring)) << index;
    }
}

TEST(SoundDriverState, ProgramReadsPastTheEndGiveFF) {
    SoundProgramFixture fixture;
    fixture.Byte(0x7FFF, 0x12);
    fixture.Byte(0x7FFE, 0x34);
    RecordingDriver d{fixture};
    EXPECT_EQ(d->RomByte(0x7FFF), 0x12);
    // Any address at or past the program size reads as 0xFF, including the largest 64-bit address.
    EXPECT_EQ(d->RomByte(0x8000), 0xFF);
    EXPECT_EQ(d->RomByte(0xFFFFFFFFull), 0xFF);
    // RomWord is little-endian: 0x34 at 0x7FFE and 0x12 at 0x7FFF give 0x1234.
    EXPECT_EQ(d->RomWord(0x7FFE), 0x1234);
    // At 0x7FFF the high byte comes from past the end, giving 0xFF12; the big-endian read of the
    // same address gives 0x12FF.
    EXPECT_EQ(d->RomWord(0x7FFF), 0xFF12);
    EXPECT_EQ(d->RomWordBigEndian(0x7FFF), 0x12FF);
}

}  // namespace
