#pragma once
#include <cstddef>
#include <cstdint>
#include <array>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "sound/chip_write.h"
#include "sound/sound_driver.h"

// A sound program of our own in the layout the hand-written sound driver reads: the version
// text at offset 22, the start-up write list at 0x00D5/0x00E1, the pointers at 0x3FE0 (songs),
// 0x3FE2 (samples) and 0x3FE4 (instrument tables), and the pitch, volume, envelope and LFO
// tables between 0x2183 and 0x3D85. Everything not set reads 0. Addresses below are the
// program's own, written out here apart from the driver so a wrong one there shows.
class SoundProgramFixture {
public:
    // Where the pointers point by default: clear of the fixed tables.
    static constexpr uint32_t kSongTable = 0x4000;
    static constexpr uint32_t kSampleTable = 0x4400;
    static constexpr uint32_t kInstrumentTables = 0x4C00;
    static constexpr uint32_t kData = 0x5000;  // first free byte for songs, effects and sounds

    // Word tables, one little-endian word per entry.
    enum class Table : uint32_t {
        kVolumeEntries = 0x3685,
        kSustainLevels = 0x3785,
        kLevels = 0x3885,
        kAttackRates = 0x3985,
        kEnvelopeRates = 0x3A05,
        kLfoRates = 0x3A85,
        kVibratoDepths = 0x3B85,
        kTremoloDepths = 0x3C85,
        kDetunes = 0x3D85,
    };

    // Voice sample record: bank, start, loop, end and the byte whose 60 - value is the note
    // the sample sounds at rate 0x1000.
    struct Sample {
        uint8_t bank = 0;
        uint16_t start = 0, loop = 0, end = 0;
        uint8_t base = 60;
    };

    // The version text and the three pointers at their defaults; size at least 0x8000 for a
    // program the driver recognises.
    explicit SoundProgramFixture(size_t size = 0x8000);

    std::vector<uint8_t> bytes;
    const uint8_t* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }

    void Byte(uint32_t address, uint8_t value);
    void Bytes(uint32_t address, std::initializer_list<uint8_t> values);
    void Word(uint32_t address, uint16_t value);  // little-endian
    void WordBigEndian(uint32_t address, uint16_t value);

    // Up to 12 (register, value) pairs; the driver's list ends at the write to register 0xE3.
    void StartupWrites(std::initializer_list<std::pair<uint8_t, uint16_t>> writes);

    // Pitch: octave of a note, first note of an octave, rate word of a note, and one fine step
    // (fraction of a semitone, at octave 0) for the note so many semitones into its octave.
    void NoteOctave(uint8_t note, uint8_t octave);
    void OctaveFirstNote(uint8_t octave, uint8_t note);
    void NoteRate(uint8_t note, uint16_t rate);
    void FineRate(uint8_t semitone, uint8_t fraction, uint8_t value);
    // Equal-tempered tables for notes 0-107 in octaves of twelve: note n plays at rate
    // 128 * 2^(n / 12), so note 60 is rate 0x1000, with 1/256-semitone fractions in between.
    void TunedPitchTables();

    void TableWord(Table table, uint8_t entry, uint16_t value);

    // Song table: header (count, music and global attenuation, a spare byte) and one 4-byte
    // entry per song with its data address (24 bits, high byte first).
    void SongTable(uint8_t music_attenuation, uint8_t global_attenuation, std::vector<uint32_t> entries,
                   uint32_t at = kSongTable);
    void VoiceSample(uint16_t number, Sample sample);
    // ADPCM sample record: bank, a spare byte, start and end.
    void AdpcmSample(uint16_t number, uint8_t bank, uint16_t start, uint16_t end);
    // ADPCM sound at `at`: kind 0x90 + slot, then priority byte (bit 7 repeats), volume entry
    // and sample number (big-endian). The driver's data address is at + 1.
    void AdpcmSound(uint32_t at, uint8_t slot, uint8_t priority, uint8_t volume_entry, uint16_t sample);
};

// A 16-byte sound command with its pan request (bytes 6-12).
std::array<uint8_t, 16> SoundCommandBytes(uint16_t number, uint8_t pan_kind = 0, uint8_t position = 16,
                                          uint8_t width = 0, uint16_t speed = 0, uint16_t second_speed = 0);

// A sound driver on a fixture program, its chip writes recorded (register, value, delay)
// instead of queued for a chip.
struct RecordingDriver {
    std::vector<uint8_t> program;
    uint8_t shared_ram[0x1000] = {};
    std::vector<korvex::ChipWrite> writes;
    std::unique_ptr<korvex::SoundDriver> driver;

    explicit RecordingDriver(const SoundProgramFixture& fixture);
    korvex::SoundDriver* operator->() { return driver.get(); }
    // The mailbox opened (stereo as given), the ready mark set and the ten ticks of the start-up
    // run (it comes at the 8th, the next two are skipped); its writes are forgotten.
    void Start(uint8_t stereo = 1);
    // A command straight into the ring, as the mailbox would put it there.
    void Queue(const std::array<uint8_t, 16>& command);
    // A command in the shared RAM slot for the next tick to copy.
    void Post(const std::array<uint8_t, 16>& command);
    // The writes so far, handed over and forgotten.
    std::vector<korvex::ChipWrite> Take();
};

// A recorded driver write as the tests spell it: register, value, delay.
inline korvex::ChipWrite Wrote(uint8_t reg, uint16_t value, uint32_t delay) { return {reg, value, 0, delay}; }

namespace korvex {
void PrintTo(const ChipWrite& write, std::ostream* out);
}
