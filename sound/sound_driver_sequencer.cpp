#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"

namespace korvex {

using namespace driver_layout;

namespace {
constexpr uint32_t kAddressMask = 0xFFFFFF;
constexpr uint16_t kNoNote = 0xFF00, kNoSample = 0xFF00;
constexpr uint16_t kCentre = 0x1000;  // pan position 16
constexpr uint8_t kDefaultVolumeIndex = 0x60;
constexpr uint16_t kInstrumentBit = 0x8000;
}  // namespace

// A music or sequenced effect track about to read its first event.
SoundTrack SoundDriver::StartTemplate(uint32_t place) const {
    SoundTrack t;
    t.state = SoundTrack::kPlaying;
    t.flags = SoundTrack::kFlagLfoRestart;
    t.target_pitch = kNoNote;
    t.volume_index = kDefaultVolumeIndex;
    t.envelope = SoundTrack::kEnvelopeOff;
    t.sample_number = kNoSample;
    t.pan.mode = 0xFF;
    t.pan.at = kCentre;
    t.place = t.loop_start = place & kAddressMask;
    t.instrument_table = RomWord(kInstrumentTables);
    return t;
}

// Sixteen big-endian track pointers, relative to the kind byte; every music track is replaced.
void SoundDriver::StartMusic(uint32_t data) {
    for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
        voice = v;
        SoundTrack& m = state.music[v];
        bool was_playing = m.state != SoundTrack::kFree;
        m.state = SoundTrack::kFree;
        uint16_t pointer = RomWordBigEndian(uint64_t(data) + 2 * v);
        if (pointer != 0) {
            m = StartTemplate(state.last_start + pointer);
            AddCycles(3200);
        }
        AddCycles(150);
        if (state.effect[v].state == SoundTrack::kFree) {
            AddCycles(450);
            WriteChip(uint8_t(kPan + v), kPanCentre);
            if (was_playing) KeyOff(v);
        }
    }
    state.fade_b_direction = 0;
    state.global_tempo = 0;
    state.tempo_offset = 0;
    state.pitch_offset = 0;
}

// An effect takes each voice it has a track for, unless a higher priority holds it.
void SoundDriver::StartEffect(uint8_t priority, uint32_t data, SoundCommand command) {
    last_priority = priority;
    for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
        voice = v;
        uint16_t pointer = RomWordBigEndian(uint64_t(data) + 2 * v);
        AddCycles(150);
        SoundTrack& e = state.effect[v];
        if (pointer == 0 || e.priority > priority) continue;
        e = StartTemplate(state.last_start + pointer);
        e.priority = priority;
        AddCycles(3200);
        SetupPan(e, command);
    }
}

// Ten bytes: priority (bit 7 holds), time, gate, volume entry, sample or instrument, note, pitch base.
void SoundDriver::StartNote(uint8_t v, uint32_t data, SoundCommand command) {
    voice = v;
    uint8_t head = RomByte(data);
    uint8_t priority = head & 0x7F;
    SoundTrack& e = state.effect[CurrentVoice()];
    if (e.priority > priority) return;
    e = SoundTrack{};
    e.time = RomWordBigEndian(uint64_t(data) + 1);
    AddCycles(3200);
    e.gate = RomWordBigEndian(uint64_t(data) + 3);
    e.volume = EntryVolume(RomByte(uint64_t(data) + 5));
    e.sample_number = RomWordBigEndian(uint64_t(data) + 6);
    e.current_pitch = uint16_t(RomByte(uint64_t(data) + 8) << 8);
    e.pitch_base = uint16_t(int8_t(RomByte(uint64_t(data) + 9)));
    e.state = SoundTrack::kSingleNote;
    e.start_flag = 1;
    e.priority = last_priority = priority;
    e.hold_flag = head >> 7;
    SetupPan(e, command);
}

// Every voice: its effect track first (which may hold the voice), then its music track.
void SoundDriver::StepSequencer() {
    for (uint8_t v = 0; v < SoundDriverState::kVoices; ++v) {
        voice = v;
        music = false;
        held = false;
        AddCycles(150);
        SoundTrack& e = state.effect[v];
        if (e.state != SoundTrack::kFree) {
            if (e.delay != 0) {
                if (--e.delay == 0) {  // a copied effect takes its voice now
                    WritePan(uint8_t(kPan + v), e.pan, true);
                    KeyOff(v);
                    held = true;
                }
            } else {
                if (e.state & 0x80)
                    StepEffect(e);
                else
                    StepNote(e);
                held = e.state != SoundTrack::kFree;
            }
        }
        SoundTrack& m = state.music[v];
        if (m.state != SoundTrack::kFree) {
            music = true;
            if (state.pitch_offset != 0) m.flags |= SoundTrack::kFlagPitch;
            AddCycles(350);
            TimedStep(m, uint16_t(state.global_tempo + state.tempo_offset));
        }
    }
    StepFades();
}

void SoundDriver::StepEffect(SoundTrack& effect) {
    AddCycles(350);
    TimedStep(effect, effect.own_tempo);
}

// Time runs down by the tempo; events are read when it runs out, the voice updated otherwise.
void SoundDriver::TimedStep(SoundTrack& track, uint16_t tempo) {
    if (track.time == 0) {
        ReadEvents(track);
        return;
    }
    if (track.gate != 0) {
        if (track.gate > tempo) {
            track.gate -= tempo;
        } else {
            Release(track);
            track.gate = 0;
        }
    }
    uint32_t before = track.time;
    track.time = before - tempo;
    if (before > tempo && int32_t(track.time) >= 0)
        UpdateVoice(track);
    else
        ReadEvents(track);
}

void SoundDriver::Release(SoundTrack& track) {
    if (track.envelope == SoundTrack::kEnvelopeOff) return;
    track.envelope = SoundTrack::kRelease;
    track.envelope_rate = RomWord(kEnvelopeRates + uint8_t(2 * track.release_index));
}

// A single note: set up and keyed on at its first step, then counted down step by step.
void SoundDriver::StepNote(SoundTrack& note) {
    AddCycles(350);
    if (note.start_flag) {
        note.start_flag = 0;
        uint16_t n = note.sample_number;
        uint16_t sample = n;
        if (n & kInstrumentBit) {
            uint32_t table = RomWord(kInstrumentTables + uint8_t((n >> 8) * 2));
            uint64_t record = uint64_t(table) + (n & 0xFF) * 8u;
            sample = uint16_t(RomByte(record) | (RomByte(record + 1) & 0x7F) << 8);
            note.pitch_base = uint16_t(note.pitch_base + int8_t(RomByte(record + 2)));
            note.attack_index = RomByte(record + 3);
            note.envelope_rate = RomWord(kAttackRates + uint8_t(2 * note.attack_index));
            note.decay_index = RomByte(record + 4);
            note.sustain_level = RomWord(kSustainLevels + uint8_t(2 * RomByte(record + 5)));
            note.sustain_decay_index = RomByte(record + 6);
            note.release_index = RomByte(record + 7);
            note.envelope_level = 0;
        } else {
            note.envelope_level = 0xFFFF;
        }
        note.envelope = SoundTrack::kAttack;
        SetSample(note, sample);
        KeyOn(note);
        UpdateVoice(note);
        if (!(n & kInstrumentBit)) {  // a bare sample plays on at that level until the note ends
            note.envelope = SoundTrack::kEnvelopeOff;
            note.gate = 0;
        }
        return;
    }
    if (note.hold_flag) {
        UpdateVoice(note);
        return;
    }
    if (note.gate != 0) {
        if (note.gate == 1) {
            Release(note);
            note.gate = 0;
        } else {
            --note.gate;
        }
    }
    note.time = (note.time - 1) & 0xFFFF;
    if (note.time == 0)
        EndEffect(note);
    else
        UpdateVoice(note);
}

// The effect lets its voice go; a playing music track gets it back at once.
void SoundDriver::EndEffect(SoundTrack& effect) {
    uint8_t v = CurrentVoice();
    effect.state = SoundTrack::kFree;
    effect.priority = 0;
    KeyOff(v);
    SoundTrack& m = state.music[v];
    if (m.state == SoundTrack::kFree) return;
    SetSample(m, m.sample_number);
    AddCycles(450);
    WritePan(uint8_t(kPan + v), m.pan, false);
    if (m.flags & SoundTrack::kFlagMarked)
        KeyOn(m);
    else
        m.envelope = SoundTrack::kEnvelopeOff;
}

// Fade A scales everything and stays on at silence when fading out; fade B scales music and
// stops at its target.
void SoundDriver::StepFades() {
    if (state.fade_a_direction != 0) {
        uint32_t sum = uint32_t(state.fade_a_level) + state.fade_a_step;
        bool carry = sum >> 16;
        state.fade_a_level = uint16_t(sum);
        if (state.fade_a_direction & 0x80) {
            if (!carry) state.fade_a_level = 0;
        } else if (carry) {
            state.fade_a_direction = 0;
            state.fade_a_level = 0;
        }
    }
    if (state.fade_b_direction != 0) {
        uint32_t sum = uint32_t(state.fade_b_level) + state.fade_b_step;
        bool carry = sum >> 16;
        bool out = state.fade_b_direction & 0x80;
        uint16_t level = uint16_t(sum);
        bool reached = carry != out || (out ? level < state.fade_b_target : level >= state.fade_b_target);
        if (reached) {
            state.fade_b_level = state.fade_b_target;
            if (state.fade_b_target == 0xFFFE) state.fade_b_direction = 0;
        } else {
            state.fade_b_level = level;
        }
    }
}

}  // namespace korvex
