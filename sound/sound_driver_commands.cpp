/*
 * Takes commands off the command ring. TakeCommand advances the read index and either passes a
 * control command (first byte 0xFF) to Control, or looks the command's song number up in the song
 * table. It then hands that entry's data to the music, effect, note or ADPCM starter chosen by the
 * entry's kind byte. Control stops tracks and slots, ends effects, starts fades and sets the tempo
 * and pitch offsets that the stepping code reads from state.
 */
#include <cstdio>
#include <cstdlib>

#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"

namespace korvex {

using namespace driver_layout;

namespace {

constexpr uint8_t kControl = 0xFF;
constexpr size_t kLoggedBytes = 13;
// Fade direction values: 0 is off, 1 fades in, 0xFF fades out.
constexpr uint8_t kFadeIn = 1, kFadeOut = 0xFF;

// A big-endian word at bytes at and at + 1.
uint16_t CommandWord(SoundCommand command, size_t at) { return uint16_t(command[at] << 8 | command[at + 1]); }

// A fade that was off starts from silence (in) or from full level (out).
void StartFade(uint8_t& direction, uint16_t& level, uint16_t& step, bool in, uint16_t amount) {
    // A fade already running keeps its level and only changes direction and step.
    if (direction == 0) level = in ? 0 : 0xFFFF;
    direction = in ? kFadeIn : kFadeOut;
    // A fade-out stores its step as a two's-complement negative; for example, amount 0x0100
    // becomes 0xFF00.
    step = in ? amount : uint16_t(0u - amount);
}

// Control command sub-commands.
enum : uint8_t {
    kStopAll = 0, kEndEffects = 1, kEndEffect = 2, kStopSampled = 3, kStopSlot = 4, kStopMusic = 5,
    kMusicFadeIn = 6, kMusicFadeOut = 7, kTempo = 8, kPitch = 9, kFadeAllIn = 12, kFadeAllOut = 13,
};

}  // namespace

// The oldest command of the ring: a control command, or a song-table entry to start.
void SoundDriver::TakeCommand() {
    // Equal read and write indices mean the ring is empty.
    if (state.ring_read == state.ring_write) return;
    AddCycles(700);
    std::span<uint8_t, SoundDriverState::kCommandBytes> command = state.RingSlot(state.ring_read);
    // The read index is a byte, so it wraps at 256.
    state.ring_read = uint8_t(state.ring_read + SoundDriverState::kCommandBytes);
    // With this environment variable set, each command taken is logged to standard error.
    if (std::getenv("KORVEX_SOUND_COMMANDS") != nullptr) LogCommand(command);
    if (command[0] == kControl) {
        Control(command);
        return;
    }
    if (state.song_count == 0) return;
    // The song number is taken modulo the song count; for example, 0x0105 with 200 songs gives 61.
    // Entries are 3-byte big-endian addresses spaced 4 bytes apart, with the offset wrapped to 16
    // bits.
    uint32_t number = CommandWord(command, 0) % state.song_count;
    uint64_t entry = uint64_t(state.song_table) + uint16_t(number * 4);
    uint32_t address = uint32_t(RomByte(entry)) << 16 | RomByte(entry + 1) << 8 | RomByte(entry + 2);
    if (address == 0) return;  // bytes past the end read 0xFF, so only a real zero entry gets here

    state.last_start = address;
    uint8_t kind = RomByte(address);
    uint32_t data = address + 1;
    // Kind 0 starts music. Kinds 1-0x7F start an effect at that priority. Kinds 0x80-0x8F start a
    // note on voice kind & 15. Kinds 0x90 and above go to ADPCM slot (kind & 0x7F) - 16, so 0x91
    // gives slot 1.
    if (kind == 0x00)
        StartMusic(data);
    else if (kind < 0x80)
        StartEffect(kind, data, command);
    else if (kind < 0x90)
        StartNote(kind & 0x0F, data, command);
    else
        StartAdpcm(uint8_t((kind & 0x7F) - 16), data, command);
}

void SoundDriver::LogCommand(SoundCommand command) const {
    std::fprintf(stderr, "sound command");
    for (size_t k = 0; k < kLoggedBytes; ++k) std::fprintf(stderr, " %02X", command[k]);
    std::fprintf(stderr, "\n");
}

void SoundDriver::Control(std::span<uint8_t, SoundDriverState::kCommandBytes> command) {
    // Control layout: byte 1 is the sub-command, byte 2 the target, byte 3 the sign, byte 4 the
    // value; bytes 3-4 also form the fade step.
    const uint8_t target = command[2], sign = command[3], value = command[4];
    const uint16_t step = CommandWord(command, 3);
    // The music fade's target level is the sustain-table word at the target rounded down to an
    // even offset.
    const auto fade_target = [&] { return RomWord(kSustainLevels + (target & 0xFE)); };
    switch (command[1]) {
    case kStopAll:
        state.fade_a_direction = 0;
        // Both track kinds of every voice are freed; a voice is keyed off only if that track was
        // in use.
        for (SoundTrack* tracks : {state.effect, state.music}) {
            for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
                if (tracks[v].state != SoundTrack::kFree) KeyOff(v);
                tracks[v].state = SoundTrack::kFree;
                tracks[v].priority = 0;
            }
        }
        StopAdpcm();
        break;
    case kEndEffects:
        for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
            if (state.effect[v].state == SoundTrack::kFree) continue;
            voice = v;
            EndEffect(state.effect[v]);
        }
        break;
    case kEndEffect:
        // A voice number out of range, or an effect track that is already free, is ignored.
        if (value < SoundDriverState::kVoices && state.effect[value].state != SoundTrack::kFree) {
            voice = value;
            EndEffect(state.effect[value]);
        }
        break;
    case kStopSampled:
        StopAdpcm();
        break;
    case kStopSlot:
        if (value < SoundDriverState::kAdpcmSlots && state.adpcm[value].left != 0) {
            state.adpcm[value].priority = 0;
            state.adpcm[value].left = 0;
            SilenceAdpcm(value);
        }
        break;
    case kStopMusic:
        for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
            if (state.music[v].state == SoundTrack::kFree) continue;
            state.music[v].state = SoundTrack::kFree;
            // Stopping music keys a voice off only when its effect track is not using it.
            if (state.effect[v].state == SoundTrack::kFree) KeyOff(v);
        }
        break;
    case kMusicFadeIn:
    case kMusicFadeOut:
        StartFade(state.fade_b_direction, state.fade_b_level, state.fade_b_step, command[1] == kMusicFadeIn, step);
        state.fade_b_target = fade_target();
        break;
    case kTempo: {
        // The offset is value × 873 / 256, so value 64 gives 218; a sign byte of 0xFF negates it.
        int16_t offset = int16_t((value * 873) >> 8);
        state.tempo_offset = sign == 0xFF ? int16_t(-offset) : offset;
        AddBitCost(value);
        AddCycles(660);
        // The sign byte is incremented in the ring slot itself, marking its ring copy; for
        // example, 0xFF becomes 0.
        ++command[3];
        break;
    }
    case kPitch:
        // The pitch offset is value × 16; for example, 5 gives 80, or -80 with sign 0xFF.
        state.pitch_offset = int16_t(sign == 0xFF ? -(value * 16) : value * 16);
        ++command[3];
        break;
    case kFadeAllIn:
    case kFadeAllOut:
        // The all-voices fade has no target level.
        StartFade(state.fade_a_direction, state.fade_a_level, state.fade_a_step, command[1] == kFadeAllIn, step);
        break;
    default:
        break;
    }
}

}  // namespace korvex
