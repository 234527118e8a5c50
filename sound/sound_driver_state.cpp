/*
 * Turns a SoundDriverState into a fixed array of kBytes bytes and back. Field-visiting templates
 * walk every field of the state, its tracks, ADPCM slots and pan blocks in one fixed order and
 * hand each to a functor: Writer emits it least significant byte first, Reader rebuilds it, and
 * Counter adds up sizes at compile time. The static_asserts pin each list's total, so Encode and
 * Decode share one layout and fill exactly kBytes.
 */
#include "sound/sound_driver_state.h"

#include <type_traits>

namespace korvex {

namespace {

// One list of fields serves writing, reading and counting, so the three cannot drift apart.
// State is const for writing and plain for reading.
template <typename Io, typename Pan>
constexpr void PanFields(Io& io, Pan& p) {
    // The call order here is the byte order of the encoded state, so moving a call moves where
    // saved bytes land.
    io(p.mode), io(p.reserved), io(p.at), io(p.step), io(p.target), io(p.speed), io(p.second_speed);
}

template <typename Io, typename Track>
constexpr void TrackFields(Io& io, Track& t) {
    io(t.state), io(t.priority), io(t.reserved2), io(t.time), io(t.gate), io(t.place), io(t.loop_start);
    // Arrays go element by element at each element's own width: the four loop_marks take four
    // bytes apiece, 16 in all.
    for (auto& counter : t.loop_counters) io(counter);
    for (auto& mark : t.loop_marks) io(mark);
    io(t.pitch_base), io(t.transpose), io(t.transpose_offset), io(t.detune), io(t.sample_base_note);
    io(t.fine_tune), io(t.flags), io(t.portamento_state), io(t.portamento_step), io(t.current_pitch);
    io(t.target_pitch), io(t.channel_volume), io(t.volume_index), io(t.volume_offset);
    io(t.second_volume_offset), io(t.reserved61), io(t.volume), io(t.instrument_table), io(t.envelope);
    io(t.reserved67), io(t.envelope_rate), io(t.envelope_level), io(t.attack_index), io(t.decay_index);
    io(t.sustain_decay_index), io(t.release_index), io(t.sustain_level), io(t.velocity), io(t.sample_number);
    io(t.sample_start), io(t.echo_send), io(t.own_tempo), io(t.start_flag), io(t.hold_flag);
    PanFields(io, t.pan);
    io(t.delay), io(t.reserved101), io(t.lfo_rate), io(t.lfo_phase), io(t.vibrato_depth), io(t.tremolo_depth);
    io(t.reserved110);
}

template <typename Io, typename Slot>
constexpr void SlotFields(Io& io, Slot& s) {
    io(s.starting), io(s.repeats), io(s.priority), io(s.reserved3), io(s.left), io(s.length), io(s.volume);
    io(s.bank), io(s.reserved11), io(s.start), io(s.end);
    PanFields(io, s.pan);
    io(s.delay), io(s.reserved27);
}

template <typename Io, typename State>
constexpr void StateFields(Io& io, State& s) {
    io(s.start_countdown), io(s.skip_countdown), io(s.started), io(s.tick_count), io(s.pending_commands);
    io(s.pending_sequencer), io(s.pending_adpcm);
    for (auto& byte : s.ring) io(byte);
    io(s.ring_write), io(s.ring_read), io(s.stereo), io(s.global_attenuation), io(s.music_attenuation);
    io(s.song_count), io(s.reserved274), io(s.song_table), io(s.last_start), io(s.global_tempo);
    io(s.tempo_offset), io(s.pitch_offset), io(s.fade_a_direction), io(s.reserved291), io(s.fade_a_step);
    io(s.fade_a_level), io(s.fade_b_direction), io(s.reserved297), io(s.fade_b_step), io(s.fade_b_level);
    io(s.fade_b_target), io(s.echo_length), io(s.reserved306);
    // All 16 effect tracks come before the 16 music tracks, then the three ADPCM slots, each array
    // in index order.
    for (auto& track : s.effect) TrackFields(io, track);
    for (auto& track : s.music) TrackFields(io, track);
    for (auto& slot : s.adpcm) SlotFields(io, slot);
}

// Sums the sizeof of each visited field, so struct padding never counts and never reaches the
// encoded bytes.
struct Counter {
    size_t bytes = 0;
    template <typename T>
    constexpr void operator()(const T&) { bytes += sizeof(T); }
};

// Visits a value-initialized Object with a Counter; being constexpr, it lets the static_asserts
// below check the totals at compile time.
template <typename Object, typename Visit>
constexpr size_t EncodedSize(Visit visit) {
    Counter counter;
    Object object{};
    visit(counter, object);
    return counter.bytes;
}

// PanBlock, for example, counts 1+1+2+1+1+2+2 = 10 bytes.
static_assert(EncodedSize<PanBlock>([](Counter& c, PanBlock& p) { PanFields(c, p); }) == 10);
static_assert(EncodedSize<SoundTrack>([](Counter& c, SoundTrack& t) { TrackFields(c, t); }) == 112);
static_assert(EncodedSize<AdpcmSlot>([](Counter& c, AdpcmSlot& s) { SlotFields(c, s); }) == 28);
static_assert(EncodedSize<SoundDriverState>([](Counter& c, SoundDriverState& s) { StateFields(c, s); }) ==
              SoundDriverState::kBytes);

// Each value goes through the unsigned type of its width, so an int16_t of -2 becomes 0xFFFE and
// is written as FE then FF.
struct Writer {
    uint8_t* out;
    size_t at = 0;
    template <typename T>
    void operator()(T value) {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t k = 0; k < sizeof(T); ++k) out[at++] = uint8_t(uint64_t(bits) >> (8 * k));
    }
};

// Bytes are gathered least significant first and cast back through the unsigned type, so FE FF
// read into an int16_t gives -2.
struct Reader {
    const uint8_t* in;
    size_t at = 0;
    template <typename T>
    void operator()(T& value) {
        uint64_t bits = 0;
        for (size_t k = 0; k < sizeof(T); ++k) bits |= uint64_t(in[at++]) << (8 * k);
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
};

}  // namespace

// Starts at offset 0 and writes the kBytes that the static_assert checks the field list against.
void SoundDriverState::Encode(uint8_t (&out)[kBytes]) const {
    Writer writer{out};
    StateFields(writer, *this);
}

// Every listed field, reserved ones included, is overwritten from the bytes.
void SoundDriverState::Decode(const uint8_t (&in)[kBytes]) {
    Reader reader{in};
    StateFields(reader, *this);
}

}  // namespace korvex
