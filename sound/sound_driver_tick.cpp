#include <algorithm>

#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"

namespace korvex {

using namespace driver_layout;

namespace {
constexpr uint8_t kLookMark = 0x88;
constexpr uint16_t kEchoLengthAtStart = 1370;
// The start-up register list ends where its values begin, whatever it holds.
constexpr uint32_t kStartupCount = kStartupValues - kStartupRegisters;
}  // namespace

// One 250 Hz tick. Ticks take turns: phase 0 owes a sequencer step, phase 2 an ADPCM step,
// phases 1 and 3 a command; owed steps run once the 68000 program has said it is ready.
void SoundDriver::Tick() {
    if (state.skip_countdown != 0) {
        --state.skip_countdown;
        return;
    }
    uint8_t phase = ++state.tick_count & 3;
    if (phase == 0)
        ++state.pending_sequencer;
    else if (phase == 2)
        ++state.pending_adpcm;
    else
        ++state.pending_commands;
    if (follow) {
        CountDownStart(phase);
        return;
    }
    if (shared_ram_[kLookAtCommand] == kLookMark) {
        if (shared_ram_[kCommandTaken] != 0xFF) {
            CopyCommand();
            shared_ram_[kCommandTaken] = 0xFF;
        }
        state.stereo = shared_ram_[kStereo];
    }
    if (state.start_countdown != 0) {
        CountDownStart(phase);
        return;
    }
    if (!state.started) {
        if (shared_ram_[kReadyMark] != 0xFF) return;
        state.started = 1;
    }
    RunWorkPasses();
}

void SoundDriver::CountDownStart(uint8_t phase) {
    if (state.start_countdown != 0 && phase == 0 && --state.start_countdown == 0) Initialize();
}

// Steps owed since the last pass all run now, one of each kind per pass.
void SoundDriver::RunWorkPasses() {
    while (state.pending_commands != 0 || state.pending_adpcm != 0 || state.pending_sequencer != 0) {
        cycle_accumulator = 0;
        if (state.pending_commands != 0) {
            --state.pending_commands;
            TakeCommand();
        }
        if (state.pending_adpcm != 0) {
            --state.pending_adpcm;
            StepBusySlots();
        }
        if (state.pending_sequencer != 0) {
            --state.pending_sequencer;
            StepSequencer();
        }
    }
}

// The command slot into the ring. The ring keeps 16: a 17th unread one empties it.
void SoundDriver::CopyCommand() {
    std::copy_n(shared_ram_, SoundDriverState::kCommandBytes, state.RingSlot(state.ring_write).begin());
    state.ring_write = uint8_t(state.ring_write + SoundDriverState::kCommandBytes);
}

void SoundDriver::StepBusySlots() {
    for (uint8_t n = 0; n < SoundDriverState::kAdpcmSlots; ++n) {
        if (state.adpcm[n].left == 0) continue;
        voice = n;
        StepAdpcm(n);
    }
}

// Sets the chip up from the program's own register list, silences every voice and channel,
// then starts from a clean state with the song table's header read.
void SoundDriver::Initialize() {
    for (uint32_t k = 0; k < kStartupCount; ++k) {
        uint8_t reg = RomByte(kStartupRegisters + k);
        WriteChip(reg, RomWord(kStartupValues + 2 * k));
        if (reg == kResetRequest) break;
    }
    for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) KeyOff(v);
    for (uint8_t n = 0; n < SoundDriverState::kAdpcmSlots; ++n) SilenceAdpcm(n);
    WriteChip(kEchoLength, kEchoLengthAtStart);

    state = SoundDriverState{};
    uint32_t header = RomWord(kSongTablePointer);
    state.song_count = RomWordBigEndian(header);
    state.music_attenuation = RomByte(header + 2);
    state.global_attenuation = RomByte(header + 3);
    state.song_table = header + 5;
    state.echo_length = kEchoLengthAtStart;
    state.skip_countdown = 2;
}

// Sound check: the Z80 program has taken the command in the slot.
void SoundDriver::NoteZ80Command() {
    CopyCommand();
    if (!follow) shared_ram_[kCommandTaken] = 0xFF;
}

// Sound check: the Z80 program has reached a step of its main loop; the driver does the same.
void SoundDriver::FollowZ80(int kind) {
    if (state.start_countdown != 0) return;
    cycle_accumulator = 0;
    switch (kind) {
    case 1:
        TakeCommand();
        break;
    case 2:
        StepSequencer();
        break;
    case 3:
        StepBusySlots();
        break;
    default:
        break;
    }
}

}  // namespace korvex
