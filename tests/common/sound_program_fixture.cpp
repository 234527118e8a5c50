/*
 * Builds sound driver programs byte by byte and runs the driver on them with its chip writes
 * recorded. SoundProgramFixture writes into bytes only through Byte, which stops the test at any
 * address past the end. Every other setter builds on Byte, Word or WordBigEndian at the addresses
 * fixed at the top. RecordingDriver copies the bytes when it is built, so later changes to the
 * fixture do not reach it. Start must come first because it drops the start-up's writes; after
 * that, Queue or Post hand in commands and Take returns what the driver wrote since.
 */
#include "common/sound_program_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char kVersionText[] = "2.01b /KELT      1996  /APRIL";
// The twelve register bytes from 0x00D5 run right up to the value words at 0x00E1, which sets the
// limit in StartupWrites.
constexpr uint32_t kStartupRegisters = 0x00D5, kStartupValues = 0x00E1;
constexpr uint32_t kSongPointer = 0x3FE0, kSamplePointer = 0x3FE2, kInstrumentPointer = 0x3FE4;
constexpr uint32_t kOctaves = 0x2183, kFirstNotes = 0x21EF, kNoteRates = 0x21F8, kFineRates = 0x23A8;
// Nine octaves of twelve, so notes 0 to 107.
constexpr int kNotes = 108;
}  // namespace

SoundProgramFixture::SoundProgramFixture(size_t size) : bytes(size, 0) {
    // The - 1 leaves out the string's terminating zero.
    std::memcpy(bytes.data() + 22, kVersionText, sizeof(kVersionText) - 1);
    // The pointers are stored little-endian, as Word writes them; SongTable may point the song
    // pointer somewhere else.
    Word(kSongPointer, uint16_t(kSongTable));
    Word(kSamplePointer, uint16_t(kSampleTable));
    Word(kInstrumentPointer, uint16_t(kInstrumentTables));
}

void SoundProgramFixture::Byte(uint32_t address, uint8_t value) {
    // The test aborts instead of growing bytes, so a wrong address cannot go unnoticed.
    if (address >= bytes.size()) {
        std::fprintf(stderr, "sound program fixture: %05X is past its end\n", address);
        std::abort();
    }
    bytes[address] = value;
}

void SoundProgramFixture::Bytes(uint32_t address, std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) Byte(address++, value);
}

void SoundProgramFixture::Word(uint32_t address, uint16_t value) {
    // Low byte first, so 0x1234 at a puts 0x34 at a and 0x12 at a + 1.
    Byte(address, uint8_t(value));
    Byte(address + 1, uint8_t(value >> 8));
}

void SoundProgramFixture::WordBigEndian(uint32_t address, uint16_t value) {
    Byte(address, uint8_t(value >> 8));
    Byte(address + 1, uint8_t(value));
}

void SoundProgramFixture::StartupWrites(std::initializer_list<std::pair<uint8_t, uint16_t>> writes) {
    // 0x00E1 - 0x00D5 = 12 register slots.
    if (writes.size() > kStartupValues - kStartupRegisters) {
        std::fprintf(stderr, "sound program fixture: at most 12 start-up writes\n");
        std::abort();
    }
    uint32_t k = 0;
    for (auto [reg, value] : writes) {
        Byte(kStartupRegisters + k, reg);
        // The twelfth pair puts its register at 0x00E0, just below the first value word, and its
        // value at 0x00F7-0x00F8.
        Word(kStartupValues + 2 * k, value);
        ++k;
    }
}

void SoundProgramFixture::NoteOctave(uint8_t note, uint8_t octave) { Byte(kOctaves + note, octave); }
void SoundProgramFixture::OctaveFirstNote(uint8_t octave, uint8_t note) { Byte(kFirstNotes + octave, note); }
void SoundProgramFixture::NoteRate(uint8_t note, uint16_t rate) { Word(kNoteRates + 2 * note, rate); }
void SoundProgramFixture::FineRate(uint8_t semitone, uint8_t fraction, uint8_t value) {
    // The semitone picks a 256-byte row and the fraction picks the byte in it, so semitone 2 with
    // fraction 0x40 is at kFineRates + 0x240.
    Byte(kFineRates + (uint32_t(semitone) << 8 | fraction), value);
}

void SoundProgramFixture::TunedPitchTables() {
    for (int note = 0; note < kNotes; ++note) {
        NoteOctave(uint8_t(note), uint8_t(note / 12));
        // Note 60 gives 128 * 2^5 = 4096 = 0x1000, and note 107 gives about 61865, which still
        // fits in 16 bits.
        NoteRate(uint8_t(note), uint16_t(std::lround(128.0 * std::exp2(note / 12.0))));
    }
    for (int octave = 0; octave < kNotes / 12; ++octave) OctaveFirstNote(uint8_t(octave), uint8_t(12 * octave));
    for (int semitone = 0; semitone < 12; ++semitone)
        for (int fraction = 0; fraction < 256; ++fraction) {
            // 3072 = 12 * 256, so fraction / 3072 counts the fraction in 256ths of a semitone;
            // semitone 11 with fraction 255 gives about 241.6 * 0.0592 = 14.3, stored as 14.
            double step = 128.0 * std::exp2(semitone / 12.0) * (std::exp2(fraction / 3072.0) - 1.0);
            FineRate(uint8_t(semitone), uint8_t(fraction), uint8_t(std::lround(step)));
        }
}

void SoundProgramFixture::TableWord(Table table, uint8_t entry, uint16_t value) {
    // Entry n is the word at table + 2n.
    Word(uint32_t(table) + 2u * entry, value);
}

void SoundProgramFixture::SongTable(uint8_t music_attenuation, uint8_t global_attenuation,
                                    std::vector<uint32_t> entries, uint32_t at) {
    Word(kSongPointer, uint16_t(at));
    // The count is big-endian, unlike the pointer written just above it.
    WordBigEndian(at, uint16_t(entries.size()));
    Bytes(at + 2, {music_attenuation, global_attenuation, 0});
    uint32_t entry = at + 5;
    for (uint32_t address : entries) {
        // With at = 0x4000 and entries {0x5000}, the bytes from 0x4005 are 00 50 00 00.
        Bytes(entry, {uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address), 0});
        entry += 4;
    }
}

void SoundProgramFixture::VoiceSample(uint16_t number, Sample sample) {
    // The record is found through the sample pointer as it now stands in bytes, so moving the
    // pointer moves the records; records are 8 bytes apart, which puts sample 3 at 0x4418 by
    // default.
    uint32_t record = bytes[kSamplePointer] | bytes[kSamplePointer + 1] << 8;
    record += uint16_t(8 * number);
    Byte(record, sample.bank);
    Word(record + 1, sample.start);
    Word(record + 3, sample.loop);
    Word(record + 5, sample.end);
    Byte(record + 7, sample.base);
}

void SoundProgramFixture::AdpcmSample(uint16_t number, uint8_t bank, uint16_t start, uint16_t end) {
    uint32_t record = bytes[kSamplePointer] | bytes[kSamplePointer + 1] << 8;
    record += uint16_t(8 * number);
    Byte(record, bank);
    // Byte record + 1 and bytes record + 6 and + 7 keep whatever they held before.
    Word(record + 2, start);
    Word(record + 4, end);
}

void SoundProgramFixture::AdpcmSound(uint32_t at, uint8_t slot, uint8_t priority, uint8_t volume_entry,
                                     uint16_t sample) {
    // Five bytes in all: the kind, the priority, the volume entry, then the sample's high and low
    // bytes.
    Bytes(at, {uint8_t(0x90 + slot), priority, volume_entry});
    WordBigEndian(at + 3, sample);
}

std::array<uint8_t, 16> SoundCommandBytes(uint16_t number, uint8_t pan_kind, uint8_t position, uint8_t width,
                                          uint16_t speed, uint16_t second_speed) {
    std::array<uint8_t, 16> command{};
    // The number and both speeds go high byte first; bytes 2-5 and 13-15 stay 0.
    command[0] = uint8_t(number >> 8);
    command[1] = uint8_t(number);
    command[6] = pan_kind;
    command[7] = position;
    command[8] = width;
    command[9] = uint8_t(speed >> 8);
    command[10] = uint8_t(speed);
    command[11] = uint8_t(second_speed >> 8);
    command[12] = uint8_t(second_speed);
    return command;
}

// Each chip write is recorded as {reg, value, 0, delay}, the same shape Wrote builds, so the two
// can be compared directly.
RecordingDriver::RecordingDriver(const SoundProgramFixture& fixture) : program(fixture.bytes) {
    driver = std::make_unique<korvex::SoundDriver>(
        program.data(), program.size(), shared_ram,
        [this](uint8_t reg, uint16_t value, uint32_t delay) { writes.push_back({reg, value, 0, delay}); });
}

void RecordingDriver::Start(uint8_t stereo) {
    // These bytes are set before the first tick; 0xFFE carries the stereo setting and 0x00F starts
    // at 0xFF.
    shared_ram[0xFFD] = 0x88;
    shared_ram[0xFFE] = stereo;
    shared_ram[0xFFF] = 0xFF;
    shared_ram[0x00F] = 0xFF;
    for (int tick = 0; tick < 10; ++tick) driver->Tick();
    driver->state.stereo = stereo;  // cleared by the start-up; the next tick copies it again
    // The start-up's writes are dropped, so Take returns only what comes after Start.
    writes.clear();
}

void RecordingDriver::Queue(const std::array<uint8_t, 16>& command) {
    korvex::SoundDriverState& s = driver->state;
    // The slot is chosen from ring_write alone; ring_read is left for the driver to move.
    std::copy(command.begin(), command.end(), s.RingSlot(s.ring_write).begin());
    // The uint8_t cast wraps the index after 16 slots, so 0xF0 + 16 becomes 0x00.
    s.ring_write = uint8_t(s.ring_write + 16);
}

void RecordingDriver::Post(const std::array<uint8_t, 16>& command) {
    // Only command bytes 0-14 are copied; byte 0x00F then gets 0 in place of the 0xFF that Start
    // set, so command byte 15 is never passed on.
    std::copy(command.begin(), command.begin() + 15, shared_ram);
    shared_ram[0x00F] = 0;
}

std::vector<korvex::ChipWrite> RecordingDriver::Take() {
    std::vector<korvex::ChipWrite> taken;
    // The swap leaves writes empty for the next round.
    taken.swap(writes);
    return taken;
}

void korvex::PrintTo(const ChipWrite& write, std::ostream* out) {
    char text[48];
    // This prints, for example, 41=0123 after 5.
    std::snprintf(text, sizeof(text), "%02X=%04X after %u", write.reg, write.value, unsigned(write.time));
    *out << text;
}
