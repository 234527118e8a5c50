#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace korvex {

// Where a voice or ADPCM channel sits between the speakers and how it moves.
struct PanBlock {
    uint8_t mode = 0;  // 0 back and forth, 1 glide and stop, 2 glide then to the edge; bit 7: fixed
    uint8_t reserved = 0;
    uint16_t at = 0;  // position 0-32 in the high byte, fraction in the low byte
    uint8_t step = 0;
    uint8_t target = 0;
    int16_t speed = 0;  // added to at
    int16_t second_speed = 0;

    uint8_t Position() const { return uint8_t(at >> 8); }
    // One step of movement towards the target; at the target it turns, goes on to the edge or stops.
    void Move();
};

// One music or effect track: where it reads, its timing, pitch, envelope, volume and pan.
struct SoundTrack {
    uint8_t state = 0;  // 0 free, 1 single note, 0xFF playing, 0x80 repeat pass
    uint8_t priority = 0;
    uint16_t reserved2 = 0;
    uint32_t time = 0;  // 1/256 tempo units left before the next events; a signed remainder after overshoot
    uint32_t gate = 0;  // left before the note is released; 0: none pending
    uint32_t place = 0;
    uint32_t loop_start = 0;
    uint8_t loop_counters[4] = {};
    uint32_t loop_marks[4] = {};
    uint16_t pitch_base = 0;  // semitones * 256 + fraction
    int8_t transpose = 0;
    int8_t transpose_offset = 0;
    int16_t detune = 0;
    uint8_t sample_base_note = 0;
    int8_t fine_tune = 0;
    uint8_t flags = 0;  // see kFlag*; bits 6-7 count LFO half periods
    uint8_t portamento_state = 0;  // 0 none, 0xFF sliding, 1 arrived
    int16_t portamento_step = 0;
    uint16_t current_pitch = 0;  // note * 256 + fraction
    uint16_t target_pitch = 0;
    uint16_t channel_volume = 0;
    uint8_t volume_index = 0;
    int8_t volume_offset = 0;
    int8_t second_volume_offset = 0;
    uint8_t reserved61 = 0;
    uint16_t volume = 0;  // 0 to 0x3FFF
    uint16_t instrument_table = 0;
    uint8_t envelope = 0;  // 0 attack, 1 decay, 3 sustain decay, 4 release, 5 off
    uint8_t reserved67 = 0;
    uint16_t envelope_rate = 0;
    uint16_t envelope_level = 0;
    uint8_t attack_index = 0;
    uint8_t decay_index = 0;
    uint8_t sustain_decay_index = 0;
    uint8_t release_index = 0;
    uint16_t sustain_level = 0;
    uint16_t velocity = 0;
    uint16_t sample_number = 0;
    uint16_t sample_start = 0;
    uint16_t echo_send = 0;
    uint16_t own_tempo = 0;
    uint8_t start_flag = 0;
    uint8_t hold_flag = 0;
    PanBlock pan;
    uint8_t delay = 0;  // sequencer steps before a copied effect takes its voice
    uint8_t reserved101 = 0;
    uint16_t lfo_rate = 0;
    uint16_t lfo_phase = 0;
    uint16_t vibrato_depth = 0;
    uint16_t tremolo_depth = 0;
    uint16_t reserved110 = 0;

    static constexpr uint8_t kFree = 0, kSingleNote = 1, kRepeatPass = 0x80, kPlaying = 0xFF;  // state
    static constexpr uint8_t kAttack = 0, kDecay = 1, kSustainDecay = 3, kRelease = 4, kEnvelopeOff = 5;

    static constexpr uint8_t kFlagPitch = 0x01;       // pitch to be written
    static constexpr uint8_t kFlagMarked = 0x02;      // global pitch offset applies; keys on when given back
    static constexpr uint8_t kFlagVibrato = 0x04;
    static constexpr uint8_t kFlagTremolo = 0x08;
    static constexpr uint8_t kFlagTie = 0x10;
    static constexpr uint8_t kFlagLfoRestart = 0x20;
    static constexpr uint8_t kFlagLfoHalf = 0x40;     // odd half period: the triangle runs down
    static constexpr uint8_t kFlagLfoNegate = 0x80;   // second half of the period: vibrato below the note
};

// One of the three single sampled sounds.
struct AdpcmSlot {
    uint8_t starting = 0;  // 0xFF until the first step has written the start registers
    uint8_t repeats = 0;   // 0x80 when the sound repeats
    uint8_t priority = 0;
    uint8_t reserved3 = 0;
    uint16_t left = 0;  // counts down by 64 a step; 0: the slot is free
    uint16_t length = 0;
    uint16_t volume = 0;
    uint8_t bank = 0;
    uint8_t reserved11 = 0;
    uint16_t start = 0;
    uint16_t end = 0;
    PanBlock pan;
    uint8_t delay = 0;  // steps before a copied sound starts
    uint8_t reserved27 = 0;
};

// Everything of the driver that a save state carries, in its chunk order.
struct SoundDriverState {
    static constexpr size_t kBytes = 3972;
    static constexpr int kVoices = 16;
    static constexpr int kAdpcmSlots = 3;
    static constexpr size_t kCommandBytes = 16;

    uint8_t start_countdown = 0;
    uint8_t skip_countdown = 0;
    uint8_t started = 0;
    uint8_t tick_count = 0;
    uint8_t pending_commands = 0;
    uint8_t pending_sequencer = 0;
    uint8_t pending_adpcm = 0;
    uint8_t ring[256] = {};  // 16 commands of 16 bytes
    uint8_t ring_write = 0;
    uint8_t ring_read = 0;
    uint8_t stereo = 0;
    uint8_t global_attenuation = 0;
    uint8_t music_attenuation = 0;
    uint16_t song_count = 0;
    uint16_t reserved274 = 0;
    uint32_t song_table = 0;
    uint32_t last_start = 0;
    uint16_t global_tempo = 0;
    int16_t tempo_offset = 0;
    int16_t pitch_offset = 0;
    uint8_t fade_a_direction = 0;  // 0 off, 1 in, 0xFF out
    uint8_t reserved291 = 0;
    uint16_t fade_a_step = 0;
    uint16_t fade_a_level = 0;
    uint8_t fade_b_direction = 0;
    uint8_t reserved297 = 0;
    uint16_t fade_b_step = 0;
    uint16_t fade_b_level = 0;
    uint16_t fade_b_target = 0;
    uint16_t echo_length = 0;
    uint16_t reserved306 = 0;
    SoundTrack effect[kVoices];
    SoundTrack music[kVoices];
    AdpcmSlot adpcm[kAdpcmSlots];

    // The ring slot an index names. A loaded state may hold any index: the slot is taken at the
    // index's multiple of 16, so it always lies inside the ring.
    std::span<uint8_t, kCommandBytes> RingSlot(uint8_t index) {
        return std::span<uint8_t, kCommandBytes>(ring + (index & 0xF0), kCommandBytes);
    }

    // Field by field, multi-byte numbers least significant byte first.
    void Encode(uint8_t (&out)[kBytes]) const;
    void Decode(const uint8_t (&in)[kBytes]);
};

// A sound command as it stands in the ring: 16 bytes.
using SoundCommand = std::span<const uint8_t, SoundDriverState::kCommandBytes>;

}  // namespace korvex
