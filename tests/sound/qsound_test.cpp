/*
 * Tests the QSound chip model through its register writes, its three-port interface, Reset and
 * PowerOn, and its saved-state chunk. A chip is built from a sample ROM pointer and length, null
 * and zero where no samples are read, and driven with the fixture's SkipSilence, Next,
 * WriteRegister, WriteVoice and StartVoice helpers. Most checks compare whole saved chunks byte
 * for byte, so a register's effect is pinned to one exact offset and any stray change elsewhere
 * fails. The offset constants below must match the layout SaveChunk writes and LoadChunk reads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qsound_fixture.h"

using korvex::QSound;
using namespace qsound_test;

namespace {

// Total bytes of a saved chunk: a 4-byte tag followed by the fields; the offsets after it index
// into that same chunk.
constexpr size_t kChunkSize = 2364;
constexpr size_t kLatchOffset = 2350;
constexpr size_t kStatusOffset = 2354;
constexpr size_t kDelayPositionOffset = 2348;
constexpr size_t kModeOffset = 2363;

// Chunk offset of a voice's word: bank 0, address 1, phase 2, rate 3, loop 4, end 5, volume 6, send 7.
constexpr int VoiceWord(int voice, int word) { return 4 + voice * 16 + word * 2; }

// Stores a word low byte first, the order the chunk uses, so 0xA5C3 puts 0xC3 at offset and 0xA5
// at offset + 1.
void Put16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

// A chip whose status shows a computed sample, so a write's clearing of it is visible.
QSound PrimedChip() {
    QSound chip(nullptr, 0);
    // Running past the start-up silence first means the one Next after it computes a real sample,
    // which the register test requires to leave status at 0x80.
    SkipSilence(chip);
    Next(chip);
    return chip;
}

}  // namespace

// Writes the same word 0xA5C3 to each register on a freshly primed chip and checks that exactly
// one chunk field, or none, takes it, that the data latch always holds it and that status drops to
// 0.
TEST(QSoundRegisters, EachRegisterStoresIntoItsFieldOnlyAndClearsStatus) {
    struct Case {
        uint8_t reg;
        int offset;  // -1: stores nothing
    };
    // Registers map to fields unevenly: 0x00 lands in voice 1's first word but 0x78 in voice 0's,
    // 0x80 at offset 260 and 0x8F at 290, while gaps such as 0x07 or 0xE2 store nothing beyond the
    // latch.
    const Case cases[] = {
        {0x00, VoiceWord(1, 0)},  {0x70, VoiceWord(15, 0)}, {0x78, VoiceWord(0, 0)},  {0x01, VoiceWord(0, 1)},
        {0x0A, VoiceWord(1, 3)},  {0x0B, VoiceWord(1, 2)},  {0x0C, VoiceWord(1, 4)},  {0x0D, VoiceWord(1, 5)},
        {0x0E, VoiceWord(1, 6)},  {0x79, VoiceWord(15, 1)}, {0x7E, VoiceWord(15, 6)}, {0x80, 260},
        {0x8F, 290},              {0x93, 294},              {0xBA, VoiceWord(0, 7)},  {0xC9, VoiceWord(15, 7)},
        {0xD9, 292},              {0xE3, 2352},             {0x07, -1},               {0x0F, -1},
        {0x7F, -1},               {0x90, -1},               {0x92, -1},               {0x94, -1},
        {0xB9, -1},               {0xCA, -1},               {0xD8, -1},               {0xDA, -1},
        {0xE2, -1},               {0xE4, -1},               {0xFF, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "register 0x" << std::hex << int(c.reg));
        // A new chip per case keeps one register's write out of the next case's expected chunk.
        QSound chip = PrimedChip();
        ASSERT_EQ(chip.Status(), 0x80);
        std::vector<uint8_t> expected = SaveChunk(chip);
        WriteRegister(chip, c.reg, 0xA5C3);
        if (c.offset >= 0) Put16(expected, size_t(c.offset), 0xA5C3);
        Put16(expected, kLatchOffset, 0xA5C3);
        expected[kStatusOffset] = 0;
        EXPECT_EQ(SaveChunk(chip), expected);
        EXPECT_EQ(chip.Status(), 0);
    }
}

// Fields holding signed values must read the written word as two's complement, e.g. 0xFFFE as -2
// and 0x8001 as -32767.
TEST(QSoundRegisters, SignedFieldsReadTheWordAsSigned) {
    QSound chip(nullptr, 0);
    WriteVoice(chip, 2, 4, 0xFFFE);
    WriteVoice(chip, 2, 5, 0x8000);
    WriteVoice(chip, 2, 6, 0xC000);
    WriteRegister(chip, 0xBA + 2, 0xFFFF);
    WriteRegister(chip, 0x93, 0x8001);
    EXPECT_EQ(chip.voices[2].loop_length, -2);
    EXPECT_EQ(chip.voices[2].end_address, -32768);
    EXPECT_EQ(chip.voices[2].volume, -0x4000);
    EXPECT_EQ(chip.voices[2].echo_send, -1);
    EXPECT_EQ(chip.echo_feedback, -32767);
}

// Port 1 takes the latch's low byte and port 0 its high byte; a write to port 2 names the register
// that receives the latched word.
TEST(QSoundPorts, LatchHoldsBothBytesAndIsResentUntilChanged) {
    QSound chip(nullptr, 0);
    chip.WritePort(1, 0x34);
    chip.WritePort(0, 0x12);
    chip.WritePort(2, 0x81);
    EXPECT_EQ(chip.pan[1], 0x1234);
    EXPECT_EQ(chip.data_latch, 0x1234);

    chip.WritePort(2, 0xD9);  // no new latch bytes: the same word again
    EXPECT_EQ(chip.echo_length, 0x1234);

    chip.WritePort(1, 0xFF);  // only the low byte changes
    chip.WritePort(2, 0x82);
    EXPECT_EQ(chip.pan[2], 0x12FF);

    std::vector<uint8_t> before = SaveChunk(chip);
    // Port numbers other than 0, 1 and 2 must leave every saved byte alone, the latch included.
    for (int port : {3, 4, -1, 255}) chip.WritePort(port, 0x99);
    EXPECT_EQ(SaveChunk(chip), before);
}

// The mode passed to Reset picks the echo length, 1370 for mode 0 and 1346 for mode 1, while the
// data latch and sample counter survive it; PowerOn afterwards clears those too and returns to
// mode 0.
TEST(QSoundReset, ModeSetsEchoLengthAndKeepsLatchAndCounter) {
    struct Case {
        uint8_t mode;
        uint16_t echo_length;
    };
    for (Case c : {Case{0, 1370}, Case{1, 1346}}) {
        SCOPED_TRACE(int(c.mode));
        QSound chip(nullptr, 0);
        SkipSilence(chip);
        Next(chip);
        Next(chip);
        // Voice, echo and delay-line state set here must all be cleared by Reset; the 0xE3 write
        // also leaves 0x0042 in the latch, which Reset must keep.
        StartVoice(chip, 3, 0x1000, 0x4000, 0x110);
        WriteRegister(chip, 0xBA + 3, 0x0100);
        WriteRegister(chip, 0x93, 0x0200);
        WriteRegister(chip, 0xE3, 0x0042);
        chip.delay_line[7] = 99;
        chip.delay_position = 5;

        chip.Reset(c.mode);
        EXPECT_EQ(chip.mode, c.mode);
        EXPECT_EQ(chip.echo_length, c.echo_length);
        EXPECT_EQ(chip.data_latch, 0x0042);
        EXPECT_EQ(chip.sample_counter, 2u);
        EXPECT_EQ(chip.silent_left, 4u);
        EXPECT_EQ(chip.reset_request, 0);
        EXPECT_EQ(chip.status, 0);
        EXPECT_EQ(chip.echo_feedback, 0);
        EXPECT_EQ(chip.delay_line[7], 0);
        EXPECT_EQ(chip.delay_position, 0);
        EXPECT_EQ(chip.voices[3].bank, 0x8000);
        EXPECT_EQ(chip.voices[3].volume, 0);
        EXPECT_EQ(chip.voices[3].echo_send, 0);
        EXPECT_EQ(chip.pan[3], 0x0120);

        chip.PowerOn();
        EXPECT_EQ(chip.data_latch, 0);
        EXPECT_EQ(chip.sample_counter, 0u);
        EXPECT_EQ(chip.mode, 0);
        EXPECT_EQ(chip.echo_length, 1370);
    }
}

// Loads a chunk of distinct bytes and saves it again, so any field dropped, moved or resized
// changes some byte of the round trip.
TEST(QSoundState, ChunkCarriesEveryFieldInItsPlace) {
    QSound fresh(nullptr, 0);
    std::vector<uint8_t> chunk = SaveChunk(fresh);
    ASSERT_EQ(chunk.size(), kChunkSize);
    EXPECT_EQ(std::memcmp(chunk.data(), "DNSQ", 4), 0);

    // Distinct bytes everywhere, with an in-range delay position and mode.
    for (size_t i = 4; i < chunk.size(); ++i) chunk[i] = uint8_t(i * 7 + i / 256);
    Put16(chunk, kDelayPositionOffset, 1023);
    chunk[kModeOffset] = 1;

    const uint8_t rom[4] = {1, 2, 3, 4};
    // The chip is built with its own ROM, which LoadChunk must keep because the chunk carries no
    // samples.
    QSound loaded(rom, sizeof(rom));
    ASSERT_TRUE(LoadChunk(loaded, chunk));
    EXPECT_EQ(SaveChunk(loaded), chunk);
    EXPECT_EQ(loaded.samples, rom);
    EXPECT_EQ(loaded.samples_length, sizeof(rom));

    auto at16 = [&](size_t offset) { return uint16_t(chunk[offset] | chunk[offset + 1] << 8); };
    EXPECT_EQ(loaded.voices[0].bank, at16(4));
    EXPECT_EQ(uint16_t(loaded.voices[15].echo_send), at16(VoiceWord(15, 7)));
    EXPECT_EQ(loaded.pan[15], at16(290));
    // The delay line starts at offset 300 with two bytes per entry, so entry 1023 sits at 300 +
    // 2046.
    EXPECT_EQ(uint16_t(loaded.delay_line[1023]), at16(300 + 2046));
    EXPECT_EQ(loaded.reset_request, at16(2352));
    // silent_left is 32 bits split over two words, the low one at 2355 and the high one at 2357.
    EXPECT_EQ(loaded.silent_left, uint32_t(at16(2355) | at16(2357) << 16));
}

// Saves a chip mid-sound, with a mode-1 reset request still pending, and loads it into a second
// chip with the same ROM; both must then produce the same 200 sample pairs.
TEST(QSoundState, SavedChipPlaysOnIdenticallyAfterLoading) {
    uint8_t rom[256];
    for (int i = 0; i < 256; ++i) rom[i] = uint8_t(i * 37);
    QSound original(rom, sizeof(rom));
    SkipSilence(original);
    StartVoice(original, 0, 0x1300, 0x3000, 0x118, 200);
    StartVoice(original, 9, 0x0B00, 0x2000, 0x12C, 90);
    WriteRegister(original, 0xBA, 0x1800);
    WriteRegister(original, 0x93, 0x2000);
    WriteRegister(original, 0xD9, 1364 + 17);
    WriteRegister(original, 0xE3, QSound::kResetRequestMode1);
    for (int i = 0; i < 3; ++i) Next(original);

    QSound copy(rom, sizeof(rom));
    ASSERT_TRUE(LoadChunk(copy, SaveChunk(original)));
    for (int i = 0; i < 200; ++i) {
        Pair a = Next(original), b = Next(copy);
        ASSERT_EQ(a.left, b.left) << i;
        ASSERT_EQ(a.right, b.right) << i;
    }
    EXPECT_EQ(copy.mode, 1);  // the pending request travelled and fired in both
}

// Chunks with out-of-range delay position, echo length, delay length and mode still load, while
// malformed ones are rejected; either way the chip must end with a delay position inside the line
// and a mode of 0 or 1, and must then run two full delay lines of samples.
TEST(QSoundState, CraftedChunksNeverReachOutsideTheDelayLine) {
    QSound fresh(nullptr, 0);
    const std::vector<uint8_t> good = SaveChunk(fresh);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    auto with_position = [&](uint16_t position) {
        std::vector<uint8_t> bytes = good;
        Put16(bytes, kDelayPositionOffset, position);
        Put16(bytes, 292, 1364 + 1024);  // echo on, longest delay
        Put16(bytes, 296, 0xFFFF);       // delay length in use out of range too
        bytes[kModeOffset] = 0x55;
        return bytes;
    };
    // Keeps only the first size bytes of the good chunk, for cases cut inside the tag, inside the
    // delay line or one byte short.
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + long(size)); };
    std::vector<uint8_t> wrong_tag = good;
    wrong_tag[0] = 'X';
    const Case cases[] = {
        {"position 1024", with_position(1024), true},   {"position -1", with_position(0xFFFF), true},
        {"position 32767", with_position(0x7FFF), true}, {"position -32768", with_position(0x8000), true},
        {"wrong tag", wrong_tag, false},                 {"empty", {}, false},
        {"cut in the tag", cut(3), false},               {"cut in the delay line", cut(1000), false},
        {"last byte missing", cut(kChunkSize - 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSound chip(nullptr, 0);
        // Set beforehand so a rejected load is also checked to leave an in-range position.
        chip.delay_position = 3;
        EXPECT_EQ(LoadChunk(chip, c.bytes), c.ok);
        EXPECT_GE(chip.delay_position, 0);
        EXPECT_LT(chip.delay_position, QSound::kDelayLineSize);
        EXPECT_LE(chip.mode, 1);
        WriteRegister(chip, 0xD9, 1364 + 1024);
        for (int i = 0; i < 2 * QSound::kDelayLineSize; ++i) Next(chip);
    }
}
