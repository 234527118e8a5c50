/*
 * Turns a SoundTrack into writes to one chip voice, the one CurrentVoice names, so callers set the
 * voice first. KeyOff silences a voice, SetSample loads a sample record into its registers and
 * KeyOn starts it from the sample_start SetSample stored, so SetSample must come first. Each step
 * UpdateVoice moves the pan, advances LFO and portamento, steps the envelope, then writes volume
 * and pitch unless the envelope is silent or the held flag is set. Volumes are fixed-point
 * products of table levels, envelope, tremolo and fades; pitches become rates through note tables.
 */
#include <algorithm>

#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"
#include "sound/sound_driver_pan.h"

namespace korvex {

using namespace driver_layout;

namespace {

// Centre of the 0-32 pan range, stored in shared RAM when output is mono.
constexpr uint8_t kSharedCentre = 16;
constexpr uint8_t kPortamentoArrived = 1, kPortamentoSliding = 0xFF;

// Product of two fractions where 0x10000 is one: 0x8000 times 0x8000 gives 0x4000.
uint16_t Multiply16(uint16_t a, uint16_t b) { return uint16_t((uint32_t(a) * b) >> 16); }
// Scales a by b/256: level 0x1000 times 0x80 gives 0x0800.
uint16_t Multiply8(uint16_t a, uint16_t b) { return uint16_t((uint32_t(a) * b) >> 8); }

// Arrival lasts one step: WritePitch writes while portamento_state is nonzero, so the clamped
// target is written once and the next call sets the state back to 0.
void StepPortamento(SoundTrack& t) {
    if (t.portamento_state == kPortamentoArrived) {
        t.portamento_state = 0;
    } else if (t.portamento_state == kPortamentoSliding) {
        uint16_t next = uint16_t(t.current_pitch + uint16_t(t.portamento_step));
        // Comparisons are unsigned on the wrapped sum: current 0x3C00, step 0x0080 and target
        // 0x3C40 give next 0x3C80, past the target, so the pitch clamps to 0x3C40.
        bool arrived = next == t.target_pitch || (t.portamento_step >= 0 && next >= t.target_pitch) ||
                       (t.portamento_step < 0 && next < t.target_pitch);
        t.current_pitch = arrived ? t.target_pitch : next;
        if (arrived) t.portamento_state = kPortamentoArrived;
    }
}

}  // namespace

void SoundDriver::KeyOff(uint8_t v) {
    AddCycles(100);
    WriteChip(uint8_t(kEchoSend + (v & 15)), 0);
    WriteChip(VoiceRegister(v, kVoiceVolume), 0);
    WriteChip(VoiceRegister(v, kVoiceRate), 0);
    WriteChip(VoiceRegister(v, kVoiceRate), 0x1000);
}

// Sample record: bank, start, loop, end (little-endian words), then the note the sample is at.
void SoundDriver::SetSample(SoundTrack& track, uint16_t sample) {
    AddCycles(1000);
    uint8_t v = CurrentVoice();
    // Records are 8 bytes and the offset is cut to 16 bits: sample 3 sits at 24, and numbers from
    // 8192 wrap onto earlier records.
    uint64_t record = uint64_t(RomWord(kSampleTablePointer)) + uint16_t(8 * sample);
    uint16_t start = RomWord(record + 1), loop = RomWord(record + 3), end = RomWord(record + 5);
    WriteChip(VoiceRegister(v, kVoiceVolume), 0);
    WriteChip(VoiceRegister(v, kVoiceRate), 0);
    WriteChip(VoiceRegister(v, kVoiceAddress), start);
    track.sample_start = start;
    WriteChip(VoiceRegister(v, kVoiceEnd), end);
    // A stored note of 48 gives 12 here, which WritePitch adds as 12 * 256.
    track.sample_base_note = uint8_t(60 - RomByte(record + 7));
    // The loop register holds the distance back from the end: end 0x2000 and loop 0x1800 give
    // 0x0800.
    WriteChip(VoiceRegister(v, kVoiceLoop), uint16_t(end - loop));
    WriteChip(BankRegister(v), uint16_t(RomByte(record) | 0x8000));
}

void SoundDriver::KeyOn(SoundTrack& track) {
    uint8_t v = CurrentVoice();
    // The pitch flag makes the next WritePitch write the rate even without vibrato or portamento.
    track.flags |= SoundTrack::kFlagPitch;
    WriteChip(VoiceRegister(v, kVoiceVolume), 0);
    WriteChip(VoiceRegister(v, kVoiceRate), 0);
    WriteChip(uint8_t(kEchoSend + v), track.echo_send);
    WriteChip(VoiceRegister(v, kVoiceAddress), track.sample_start);
    WriteChip(VoiceRegister(v, kVoicePhase), 0x8000);
}

void SoundDriver::WritePan(uint8_t reg, const PanBlock& pan, bool store_position) {
    uint8_t position = pan.Position();
    // In mono every voice is written at centre whatever its position.
    WriteChip(reg, state.stereo ? uint16_t(kPanLeft + position) : kPanCentre);
    if (store_position && !follow) shared_ram_[kPanCopy] = state.stereo ? position : kSharedCentre;
}

void SoundDriver::SetupPan(SoundTrack& effect, SoundCommand command) {
    uint8_t v = CurrentVoice();
    PanCommand pan = PanCommand::From(command);
    pan.Apply(effect.pan);
    // Kind 7 copies the whole effect, pan applied, to the next voice (15 wraps to 0) when the last
    // priority is at least that voice's; ApplyToCopy then sets the copy's pan and it waits four
    // sequencer steps, which StepSequencer counts down.
    if (pan.Spreads()) {
        SoundTrack& next = state.effect[(v + 1) & 15];
        if (last_priority >= next.priority) {
            next = effect;
            pan.ApplyToCopy(next.pan);
            next.delay = 4;
        }
    }
    WritePan(uint8_t(kPan + v), effect.pan, true);
    KeyOff(v);
}

// One step of a sounding voice: pan, LFO, portamento, envelope, then volume and pitch.
void SoundDriver::UpdateVoice(SoundTrack& track) {
    AddCycles(400);
    // Bit 7 of the mode holds the pan fixed, so nothing is moved or written.
    if (!(track.pan.mode & 0x80)) {
        track.pan.Move();
        WritePan(uint8_t(kPan + CurrentVoice()), track.pan, true);
    }
    AddCycles(720);

    // Each wrap of the phase adds 0x40 to flags, so bits 6-7 count half periods and the carry out
    // of bit 7 is dropped; phase 0xF000 plus rate 0x2000 wraps to 0x1000 and flips the half. Odd
    // halves invert the phase, giving a triangle.
    uint32_t phase = uint32_t(track.lfo_phase) + track.lfo_rate;
    track.lfo_phase = uint16_t(phase);
    if (phase >> 16) track.flags = uint8_t(track.flags + SoundTrack::kFlagLfoHalf);
    uint16_t lfo = track.flags & SoundTrack::kFlagLfoHalf ? uint16_t(~track.lfo_phase) : track.lfo_phase;

    StepPortamento(track);
    // StepEnvelope runs first, so the envelope moves on even while an effect holds the voice; only
    // the writes are skipped.
    if (!StepEnvelope(track) || held) {
        track.flags &= uint8_t(~SoundTrack::kFlagPitch);
        return;
    }
    WriteVolume(track, lfo);
    WritePitch(track, lfo);
}

// Moves the envelope level on; false when the envelope is in no sounding stage.
bool SoundDriver::StepEnvelope(SoundTrack& t) {
    // Widened to 32 bits so an attack sum past 0xFFFF shows: level 0xF000 plus rate 0x2000 reaches
    // 0x11000, so decay starts at 0xFFFF.
    uint32_t level = t.envelope_level, rate = t.envelope_rate;
    using T = SoundTrack;
    switch (t.envelope) {
    case T::kAttack:
        if (level + rate > 0xFFFF) {
            t.envelope = T::kDecay;
            t.envelope_rate = RomWord(kEnvelopeRates + uint8_t(2 * t.decay_index));
            level = 0xFFFF;
        } else {
            level += rate;
        }
        break;
    case T::kDecay:
        // Decay ends when the rate exceeds the level or the level falls to the sustain level or
        // below; a zero sustain level turns the envelope off instead.
        if (rate <= level) {
            level -= rate;
            if (level > t.sustain_level) break;
        }
        if (t.sustain_level == 0) {
            t.envelope = T::kEnvelopeOff;
            level = 0;
        } else {
            t.envelope = T::kSustainDecay;
            t.envelope_rate = RomWord(kEnvelopeRates + uint8_t(2 * t.sustain_decay_index));
            level = t.sustain_level;
        }
        break;
    case T::kSustainDecay:
    case T::kRelease:
        // Sustain decay and release share this path: a rate at or above the level ends at 0 with
        // the envelope off.
        if (rate >= level) {
            t.envelope = T::kEnvelopeOff;
            level = 0;
        } else {
            level -= rate;
        }
        break;
    default:
        return false;
    }
    t.envelope_level = uint16_t(level);
    return true;
}

// Envelope level, scaled by tremolo and the fades, times the track's volume.
void SoundDriver::WriteVolume(SoundTrack& track, uint16_t lfo) {
    uint16_t gain = track.envelope_level;
    // Tremolo and fade B apply only to tracks with state bit 7 set, not to single notes; fade B
    // also only while the sequencer is on a music track.
    if (track.state & 0x80) {
        if (track.flags & SoundTrack::kFlagTremolo) {
            // Depth 0x4000 and LFO 0x8000 give 0x2000, so the dip is 0xDFFF.
            uint16_t dip = uint16_t(~Multiply16(track.tremolo_depth, lfo));
            gain = Multiply16(dip, gain);
            AddBitCost(lfo);
            AddBitCost(dip);
            AddCycles(1320);
        }
        if (music && state.fade_b_direction) {
            AddBitCost(gain);
            AddCycles(660);
            gain = Multiply16(gain, state.fade_b_level);
        }
    }
    if (state.fade_a_direction) {
        AddBitCost(gain);
        AddCycles(660);
        gain = Multiply16(gain, state.fade_a_level);
    }
    AddBitCost(gain);
    AddCycles(660);
    WriteChip(VoiceRegister(CurrentVoice(), kVoiceVolume), Multiply16(track.volume, gain));
}

void SoundDriver::WritePitch(SoundTrack& track, uint16_t lfo) {
    bool vibrato = track.flags & SoundTrack::kFlagVibrato;
    if (!vibrato && !(track.flags & SoundTrack::kFlagPitch) && track.portamento_state == 0) return;
    uint16_t bend = 0;
    if (vibrato) {
        bend = Multiply16(lfo, track.vibrato_depth);
        // In the second half of the LFO period the bend is negated, so the wrapped sum lands below
        // the note.
        if (track.flags & SoundTrack::kFlagLfoNegate) bend = uint16_t(0u - bend);
        AddBitCost(lfo);
        AddCycles(1440);
    } else {
        AddCycles(780);
    }
    uint16_t pitch = uint16_t(track.sample_base_note * 256 + track.pitch_base + track.current_pitch + bend);
    // Only tracks with kFlagMarked take the global pitch offset.
    if (track.flags & SoundTrack::kFlagMarked) pitch = uint16_t(pitch + state.pitch_offset);
    WriteChip(VoiceRegister(CurrentVoice(), kVoiceRate), PitchToRate(pitch));
    track.flags &= uint8_t(~SoundTrack::kFlagPitch);
}

// Pitch: note in the high byte, 1/256 semitone in the low byte. Notes above the table fold
// back into it; the fraction comes from a per-octave table shifted up by the octave.
uint16_t SoundDriver::PitchToRate(uint16_t pitch) const {
    uint8_t note = uint8_t(pitch >> 8);
    // Notes 192 and up drop by 148, 108 to 191 by 108: note 200 becomes 52, note 120 becomes 12.
    if (note >= 192)
        note = uint8_t(note - 148);
    else if (note >= 108)
        note = uint8_t(note - 108);
    uint64_t fine = 0;
    // The fine rate is added only when the octave entry lies inside the loaded data; otherwise the
    // base rate stands alone.
    if (kOctaves + note < length_) {
        uint8_t octave = RomByte(kOctaves + note);
        uint8_t first = RomByte(kOctaveFirstNotes + octave);
        // The fine table holds 256 entries per note of an octave, indexed by the note's place in
        // its octave and the pitch fraction, then shifted up by the octave number.
        uint32_t index = uint32_t(uint8_t(note - first)) << 8 | (pitch & 0xFF);
        fine = uint64_t(RomByte(kFineRates + index)) << (octave & 31);
    }
    return uint16_t(RomWord(kNoteRates + 2 * note) + fine);
}

void SoundDriver::ComputeVolume(SoundTrack& track) {
    // The index wraps to 8 bits, so volume_index 0 and 128 both give silence.
    uint8_t index = uint8_t(2 * track.volume_index);
    if (index == 0) {
        AddCycles(250);
        track.volume = 0;
        return;
    }
    uint16_t level = RomWord(kLevels + index);
    AddBitCost(track.channel_volume);
    AddCycles(910);
    uint16_t attenuation = 0;
    if (!Attenuation(track, attenuation)) {
        track.volume = 0;
        return;
    }
    // Level times channel volume, then attenuation, then velocity, each scaled by 1/256, capped at
    // 0x3FFF.
    uint16_t m1 = Multiply8(level, track.channel_volume);
    uint16_t m2 = Multiply8(m1, attenuation);
    AddBitCost(m1);
    AddBitCost(m2);
    AddCycles(1320);
    track.volume = std::min<uint16_t>(Multiply8(track.velocity, m2), 0x3FFF);
}

// A volume entry times the level of the global attenuation: single notes and sampled sounds.
uint16_t SoundDriver::EntryVolume(uint8_t entry) {
    uint16_t level = RomWord(kVolumeEntries + uint8_t(2 * entry));
    // The index is 2 * global_attenuation - 128 cut to 8 bits: attenuation 70 gives 12, while 63
    // wraps to 254.
    uint16_t attenuation = RomWord(kLevels + uint8_t(2 * state.global_attenuation - 128));
    AddBitCost(level);
    AddCycles(660);
    return Multiply8(level, attenuation);
}

// The track's volume offsets and the song's attenuations, as a level from the table; false
// when they add up to silence.
bool SoundDriver::Attenuation(const SoundTrack& track, uint16_t& level) const {
    // Attenuations are added only while bit 7 is clear, music's only on music tracks: offsets -4
    // and 0, music 10 and global 20 give t 90, read at 180.
    uint8_t t = uint8_t(track.volume_offset + track.second_volume_offset + 64);
    if (!(t & 0x80) && music) t = uint8_t(t + state.music_attenuation);
    if (!(t & 0x80)) t = uint8_t(t + state.global_attenuation);
    // With bit 7 set, 0xC0 and up is silence and 0x80 to 0xBF takes the table's last level.
    if (t & 0x80) {
        if (t & 0x40) return false;
        level = RomWord(kLevels + 0xFE);
        return true;
    }
    if (t == 0) return false;
    level = RomWord(kLevels + 2 * t);
    return true;
}

}  // namespace korvex
