#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/chip_write.h"
#include "sound/sound_driver_state.h"

class StateStream;

namespace korvex {

// The hand-written stand-in for the Z80 sound program, for the one sound program it knows.
// It plays from that program's own tables and writes the QSound chip through the ChipWriter,
// each write delayed by its estimate of the Z80 cycles the program would have spent before it.
class SoundDriver {
public:
    static constexpr size_t kStateBlockSize = SoundDriverState::kBytes;

    static bool Recognizes(const uint8_t* program, size_t length);

    SoundDriver(const uint8_t* program, size_t length, uint8_t* shared_ram, ChipWriter writer);

    // Object and state block (sound_driver.cpp).
    void Reset();
    void Serialize(StateStream& stream);

    // Mailbox, start-up and the 250 Hz tick (sound_driver_tick.cpp).
    void Tick();
    void Initialize();
    void NoteZ80Command();
    void FollowZ80(int kind);

    // Commands from the ring (sound_driver_commands.cpp). A control command may mark its ring copy.
    void TakeCommand();
    void Control(std::span<uint8_t, SoundDriverState::kCommandBytes> command);

    // Starting and stepping tracks (sound_driver_sequencer.cpp); data is the address after the kind byte.
    void StartMusic(uint32_t data);
    void StartEffect(uint8_t priority, uint32_t data, SoundCommand command);
    void StartNote(uint8_t voice, uint32_t data, SoundCommand command);
    void StepSequencer();
    void StepEffect(SoundTrack& effect);
    void StepNote(SoundTrack& note);
    void EndEffect(SoundTrack& effect);
    void StepFades();

    // A track's event bytes up to its next delta time (sound_driver_events.cpp).
    static constexpr uint32_t kMaxEventsPerStep = 100000;
    void ReadEvents(SoundTrack& track);

    // Voices and chip writes (sound_driver_voice.cpp); all but KeyOff act on the current voice.
    void KeyOff(uint8_t voice);
    void SetSample(SoundTrack& track, uint16_t sample);
    void KeyOn(SoundTrack& track);
    void UpdateVoice(SoundTrack& track);
    void ComputeVolume(SoundTrack& track);
    void SetupPan(SoundTrack& effect, SoundCommand command);
    uint16_t PitchToRate(uint16_t pitch) const;
    // Pan register := the block's position (centre with stereo off); with store_position, also
    // shared RAM 0x005 unless following.
    void WritePan(uint8_t reg, const PanBlock& pan, bool store_position);

    // Sampled voices (sound_driver_adpcm.cpp).
    void StartAdpcm(uint8_t slot, uint32_t data, SoundCommand command);
    void StepAdpcm(uint8_t slot);
    void SilenceAdpcm(uint8_t channel);
    void StopAdpcm();

    // The three ADPCM slots and one voice's two tracks on standard error (sound_driver_dump.cpp).
    void DumpState(unsigned voice) const;

    // Sound program reads: a byte at or past the end reads 0xFF.
    uint8_t RomByte(uint64_t address) const { return address < length_ ? program_[address] : 0xFF; }
    uint16_t RomWord(uint64_t address) const { return uint16_t(RomByte(address) | RomByte(address + 1) << 8); }
    uint16_t RomWordBigEndian(uint64_t address) const {
        return uint16_t(RomByte(address) << 8 | RomByte(address + 1));
    }

    // One chip write: delay = the accumulated estimate + 100, after which the estimate restarts.
    void WriteChip(uint8_t reg, uint16_t value);
    void AddCycles(uint32_t cycles) { cycle_accumulator += cycles; }
    // A multiplication by x costs 17 cycles for every one bit of x (plus a fixed amount, added apart).
    void AddBitCost(uint16_t x);

    SoundTrack& EffectTrack() { return state.effect[CurrentVoice()]; }
    SoundTrack& MusicTrack() { return state.music[CurrentVoice()]; }
    uint8_t CurrentVoice() const { return voice & 15; }

    uint8_t follow = 0;              // follows the Z80 program (sound check)
    uint32_t cycle_accumulator = 0;  // Z80 cycles estimated since the last chip write
    SoundDriverState state;

    // Set by each step, not saved.
    uint8_t voice = 0;    // the voice (or ADPCM channel) being worked on
    bool music = false;   // the track being stepped is a music track
    bool held = false;    // the voice's effect track is in use: its music track writes nothing
    uint8_t last_priority = 0;

private:
    const uint8_t* program_;  // not owned
    size_t length_;
    uint8_t* shared_ram_;  // 4 KiB, the 68000's mailbox
    ChipWriter writer_;

    bool StepEnvelope(SoundTrack& track);
    void WriteVolume(SoundTrack& track, uint16_t lfo);
    void WritePitch(SoundTrack& track, uint16_t lfo);
    bool Attenuation(const SoundTrack& track, uint16_t& level) const;
    uint16_t AdpcmVolume(uint8_t entry);
    uint16_t EntryVolume(uint8_t entry);
    void RunWorkPasses();
    void CopyCommand();
    void StepBusySlots();
    void CountDownStart(uint8_t phase);
    void LogCommand(SoundCommand command) const;
    SoundTrack StartTemplate(uint32_t place) const;
    void TimedStep(SoundTrack& track, uint16_t tempo);
    void Release(SoundTrack& track);
    void EndTrack(SoundTrack& track);
    bool RunEvent(SoundTrack& track);
    void NoteEvent(SoundTrack& track, uint8_t event);
    void InstrumentEvent(SoundTrack& track, uint8_t number);
    void WriteAdpcmStart(const AdpcmSlot& slot, uint8_t channel);
};

}  // namespace korvex
