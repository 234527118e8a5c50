/*
 * Reads a track's event bytes. ReadEvents runs events until a delta time, which adds to the
 * track's time and updates the voice, or until the track ends. Note events 0x80-0xBF set pitch,
 * portamento, envelope start, velocity and gate. Events 0xC0-0xFE change tempo, instrument,
 * tuning, volume, pan, LFO, loops, priority and echo. The caller-set members music and held decide
 * which tempo an event sets, whether chip writes happen and how an ended track is let go.
 */
#include "sound/sound_driver.h"
#include "sound/sound_driver_layout.h"

namespace korvex {

using namespace driver_layout;

namespace {

constexpr uint32_t kAddressMask = 0xFFFFFF;
constexpr uint32_t kLengthMask = 0x7FFFFF;  // delta times and gate lengths keep 23 bits
constexpr uint8_t kFirstCommandEvent = 0xC0, kEndOfTrack = 0xFF;

// A signed sum kept to -64..63.
int8_t Clamp(uint8_t sum) {
    // Adding 64 maps -64..63 onto 0..127. Bit 7 set means out of range, and bit 6 then tells low
    // from high: sum 80 gives 0x90 and so 63; sum -80 gives 0xF0 and so -64.
    uint8_t shifted = uint8_t(sum + 64);
    if (!(shifted & 0x80)) return int8_t(sum);
    return shifted & 0x40 ? -64 : 63;
}

void WorkOutPitchBase(SoundTrack& t) {
    int8_t semitones = Clamp(uint8_t(t.transpose + t.transpose_offset));
    // The pitch base is in 1/256 semitone. For example, transpose 2, offset 0, detune 0 and fine
    // tune 10 give 522.
    t.pitch_base = uint16_t(semitones * 256 + t.detune + t.fine_tune);
}

void WorkOutLfoBits(SoundTrack& t) {
    t.flags &= uint8_t(~(SoundTrack::kFlagVibrato | SoundTrack::kFlagTremolo));
    // An LFO rate of 0 leaves both bits clear, whatever the depths.
    if (t.lfo_rate == 0) return;
    if (t.vibrato_depth != 0) t.flags |= SoundTrack::kFlagVibrato;
    if (t.tremolo_depth != 0) t.flags |= SoundTrack::kFlagTremolo;
}

}  // namespace

// Events up to the next delta time. A track that never reaches one ends after so many events;
// past the end of the program every byte reads 0xFF, which ends the track too.
void SoundDriver::ReadEvents(SoundTrack& track) {
    for (uint32_t n = 0; n < kMaxEventsPerStep; ++n) {
        uint8_t event = RomByte(track.place);
        if (event == kEndOfTrack) break;
        if (event < 0x80) {  // delta time: 7 bits a byte, most significant first
            AddCycles(250);
            uint64_t at = track.place;
            uint32_t length = 0;
            // The loop stops at the first byte with bit 7 set, which becomes the next event. For
            // example, bytes 0x01 0x20 give (1 << 7) | 0x20 = 160.
            for (uint8_t b = event; b < 0x80; b = RomByte(++at)) length = (length << 7 | b) & kLengthMask;
            // Time is kept in 1/256 units, so 160 adds 0xA000.
            track.time += length << 8;
            track.place = uint32_t(at);
            UpdateVoice(track);
            return;
        }
        if (event < kFirstCommandEvent) {
            NoteEvent(track, event);
        } else {
            AddCycles(250);
            if (!RunEvent(track)) break;
        }
    }
    // Reached on 0xFF, on an event that ends the track, or after kMaxEventsPerStep events without
    // a delta time.
    EndTrack(track);
}

void SoundDriver::EndTrack(SoundTrack& track) {
    // Effect tracks end through EndEffect. A music track is freed and keys its voice off only when
    // the effect track is not holding it.
    if (!music) {
        EndEffect(track);
        return;
    }
    track.state = SoundTrack::kFree;
    if (!held) KeyOff(CurrentVoice());
}

// Event 0x80-0xBF: key byte, then the gate length. Low six bits of the event pick the velocity
// and how fast the attack runs.
void SoundDriver::NoteEvent(SoundTrack& t, uint8_t event) {
    AddCycles(700);
    uint8_t key = RomByte(uint64_t(t.place) + 1);
    uint8_t note = key & 0x7F;
    uint16_t pitch = uint16_t(note << 8);
    t.portamento_state = 0;
    uint8_t old_note = uint8_t(t.target_pitch >> 8);
    // A slide starts when the step's low byte is nonzero and the previous note exists (high byte
    // 0xFF means none) and differs. It runs from the old target to the new note.
    if ((t.portamento_step & 0xFF) != 0 && old_note != 0xFF && old_note != note) {
        bool rising = note > old_note;
        // The step's sign is made to match the direction; for example, +6 toward a lower note
        // becomes -6.
        if (rising != (t.portamento_step >= 0)) t.portamento_step = int16_t(0 - t.portamento_step);
        t.portamento_state = 0xFF;
        t.current_pitch = t.target_pitch;
    } else {
        t.current_pitch = pitch;
    }
    t.target_pitch = pitch;

    // The entry is 4 × the event's low six bits (event 0x85 gives 20). It indexes the sustain word
    // that scales the attack and the velocity word.
    uint8_t entry = uint8_t(4 * (event & 0x3F));
    // A tied previous note carries on with no key-on, envelope restart or LFO reset.
    if (!(t.flags & SoundTrack::kFlagTie)) {
        if (t.flags & SoundTrack::kFlagLfoRestart) {
            t.flags &= uint8_t(~(SoundTrack::kFlagLfoHalf | SoundTrack::kFlagLfoNegate));
            t.lfo_phase = 0;
        }
        if (!held) KeyOn(t);
        t.envelope = SoundTrack::kAttack;
        t.envelope_level = 0;
        uint16_t scale = RomWord(kSustainLevels + entry);
        // The attack rate is scaled by the sustain word / 65536.
        t.envelope_rate =
            uint16_t((uint32_t(RomWord(kAttackRates + uint8_t(2 * t.attack_index))) * scale) >> 16);
        AddBitCost(scale);
        AddCycles(660);
    }
    t.velocity = RomWord(kLevels + entry);

    // The gate length runs on while bytes have bit 7 set; it ends at the program's last byte.
    uint64_t at = uint64_t(t.place) + 2;
    uint32_t length = 0;
    uint8_t b;
    do {
        b = RomByte(at++);
        length = (length << 7 | (b & 0x7F)) & kLengthMask;
    } while ((b & 0x80) && at < length_);
    t.gate = length << 8;
    t.place = uint32_t(at);

    // Each note sets the pitch flag and clears the tie, until key bit 7 ties it again.
    t.flags = uint8_t((t.flags & ~(SoundTrack::kFlagPitch | SoundTrack::kFlagTie)) | SoundTrack::kFlagPitch);
    if (key & 0x80) {  // tied: no release now, no key-on for the next note
        t.gate = 0;
        t.flags |= SoundTrack::kFlagPitch | SoundTrack::kFlagTie;
    }
    ComputeVolume(t);
}

// Events 0xC0-0xFE; false when the event ends the track.
bool SoundDriver::RunEvent(SoundTrack& t) {
    const uint64_t at = t.place;
    const uint8_t event = RomByte(at), x = RomByte(at + 1), y = RomByte(at + 2);
    const uint16_t xy = uint16_t(x << 8 | y);
    // next1 is after one operand byte and next2 after two; the default place, at + 1, suits events
    // without operands.
    const uint32_t next1 = uint32_t(at + 2), next2 = uint32_t(at + 3);
    // For example, an event at 0x1000 with xy 0xFFF0 jumps to 0x1003 - 16 = 0x0FF3.
    const uint32_t jump = (next2 + uint32_t(int32_t(int16_t(xy)))) & kAddressMask;  // relative to the operands' end
    const uint8_t k = event & 3;
    uint32_t place = uint32_t(at + 1);
    switch (event) {
    case 0xC1:
        (music ? state.global_tempo : t.own_tempo) = xy;
        place = next2;
        break;
    case 0xC2:
        t.instrument_table = RomWord(kInstrumentTables + uint8_t(2 * x));
        place = next1;
        break;
    case 0xC3:
        // x up to 0x80 reads the detune table directly; larger x reads its mirror, negated, so
        // 0xFE gives minus entry 2.
        t.detune = int16_t(x <= 0x80 ? RomWord(kDetunes + 2 * x) : -RomWord(kDetunes + 2 * (256 - x)));
        t.flags |= SoundTrack::kFlagPitch;
        WorkOutPitchBase(t);
        place = next1;
        break;
    case 0xC4:
        InstrumentEvent(t, x);
        place = next1;
        break;
    case 0xC5:
        t.vibrato_depth = RomWord(kVibratoDepths + 2 * x);
        t.flags |= SoundTrack::kFlagPitch;
        WorkOutLfoBits(t);
        place = next1;
        break;
    case 0xC6:
        t.channel_volume = RomWord(kVolumeEntries + uint8_t(2 * x));
        ComputeVolume(t);
        place = next1;
        break;
    case 0xC7:  // pan position, music tracks only
        if (music) {
            // 0x7F means position 32; otherwise position is x >> 2, so 0x40 gives 16. The fraction
            // byte is kept.
            uint8_t position = x == 0x7F ? 32 : (x >> 2) & 31;
            t.pan.at = uint16_t(position << 8 | (t.pan.at & 0xFF));
            if (!held) {
                AddCycles(450);
                WritePan(uint8_t(kPan + CurrentVoice()), t.pan, false);
            }
        }
        place = next1;
        break;
    case 0xC8:
        t.volume_index = x;
        ComputeVolume(t);
        place = next1;
        break;
    case 0xC9: {  // portamento speed, in the step's direction
        // Only the low byte changes, to 2x, negated while the step is negative.
        uint8_t speed = uint8_t(t.portamento_step < 0 ? 0u - 2u * x : 2u * x);
        t.portamento_step = int16_t((uint16_t(t.portamento_step) & 0xFF00) | speed);
        place = next1;
        break;
    }
    case 0xCA:  // repeat the whole track once
        // 0xCA restarts from the loop start on a repeat pass, and 0xCB ends the track during that
        // pass.
        t.state = SoundTrack::kRepeatPass;
        place = t.loop_start;
        break;
    case 0xCB:
        if (t.state == SoundTrack::kRepeatPass) return false;
        break;
    case 0xCC:
        t.state = SoundTrack::kRepeatPass;
        place = jump;
        break;
    case 0xCD:
        // 0xCD jumps only on a repeat pass, ending it; otherwise it skips its operands.
        if (t.state == SoundTrack::kRepeatPass) {
            t.state = SoundTrack::kPlaying;
            place = jump;
        } else {
            place = next2;
        }
        break;
    case 0xCE:
        place = jump;
        break;
    case 0xCF:
        // Jumps to the loop start of music track x & 15, used whenever the stepped track is music
        // or x > 15; otherwise it uses effect track x.
        place = (music || x > 15 ? state.music[x & 15] : state.effect[x]).loop_start;
        break;
    case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        // The mark is the address just after this event.
        t.loop_marks[k] = place;
        break;
    case 0xD4: case 0xD5: case 0xD6: case 0xD7: {  // repeat to mark k, x times more (0: for ever)
        place = t.loop_marks[k];
        if (x == 0) break;
        // Starting from counter 0 with x = 3: 0 - 1 = 0xFF becomes 3 and jumps back, then 2 and 1
        // jump back, and 0 falls through. The body plays 4 times, and the counter is left at 0.
        uint8_t left = uint8_t(t.loop_counters[k] - 1);
        if (left == 0)
            place = next1;
        else if (left & 0x80)
            left = x;
        t.loop_counters[k] = left;
        break;
    }
    case 0xD8: case 0xD9: case 0xDA: case 0xDB:  // leave loop k on its last pass
        // A counter of 1 means the final pass of loop k, so the loop is left here and its counter
        // cleared.
        if (t.loop_counters[k] == 1) {
            t.loop_counters[k] = 0;
            place = jump;
        } else {
            place = next2;
        }
        break;
    case 0xDC:
        t.transpose = int8_t(x);
        t.flags |= SoundTrack::kFlagPitch;
        WorkOutPitchBase(t);
        place = next1;
        break;
    case 0xDD:
        // The offset accumulates and is clamped to -64..63 like the pitch sum.
        t.transpose_offset = Clamp(uint8_t(t.transpose_offset + x));
        t.flags |= SoundTrack::kFlagPitch;
        WorkOutPitchBase(t);
        place = next1;
        break;
    case 0xDE:
        t.volume_offset = int8_t(x);
        ComputeVolume(t);
        place = next1;
        break;
    case 0xDF:
        t.second_volume_offset = Clamp(uint8_t(t.second_volume_offset + x));
        ComputeVolume(t);
        place = next1;
        break;
    case 0xE0:
        // Bit 0 of x decides whether each untied note restarts the LFO.
        t.flags = uint8_t((t.flags & ~SoundTrack::kFlagLfoRestart) | (x & 1 ? SoundTrack::kFlagLfoRestart : 0));
        place = next1;
        break;
    case 0xE1:
        t.lfo_rate = RomWord(kLfoRates + uint8_t(2 * x));
        t.flags |= SoundTrack::kFlagPitch;
        WorkOutLfoBits(t);
        place = next1;
        break;
    case 0xE2:
        t.tremolo_depth = RomWord(kTremoloDepths + 2 * x);
        WorkOutLfoBits(t);
        place = next1;
        break;
    case 0xE3:
        t.priority = x;
        place = next1;
        break;
    case 0xE4:  // echo length; a shorter one resets the echo first
        if (state.echo_length > xy) WriteChip(kResetRequest, 0);
        WriteChip(kEchoLength, xy);
        state.echo_length = xy;
        place = next2;
        break;
    case 0xE5:
        WriteChip(kEchoFeedback, xy);
        place = next2;
        break;
    case 0xE6:
        // The echo send is the volume entry × 4, wrapped to 16 bits.
        t.echo_send = uint16_t(RomWord(kVolumeEntries + 2 * x) * 4u);
        place = next1;
        break;
    default:  // 0xC0 and 0xE7-0xFE do nothing
        break;
    }
    // Every event's next address is kept to 24 bits.
    t.place = place & kAddressMask;
    return true;
}

// Event 0xC4: the instrument record's sample, tuning, envelope indices and sustain level.
void SoundDriver::InstrumentEvent(SoundTrack& t, uint8_t number) {
    // An instrument record holds: sample word, fine tune, attack, decay, sustain-level index,
    // sustain-decay and release.
    uint64_t record = uint64_t(t.instrument_table) + 8u * number;
    uint16_t sample = RomWord(record);
    t.fine_tune = int8_t(RomByte(record + 2));
    t.attack_index = RomByte(record + 3);
    t.decay_index = RomByte(record + 4);
    t.sustain_level = RomWord(kSustainLevels + uint8_t(2 * RomByte(record + 5)));
    t.sustain_decay_index = RomByte(record + 6);
    t.release_index = RomByte(record + 7);
    // Bit 15 of the sample word sets the marked flag and is dropped from the number.
    if (sample & 0x8000) {
        t.flags |= SoundTrack::kFlagMarked;
        sample &= 0x7FFF;
    }
    // The sample is written to the chip only when it changes and the voice is not held.
    if (sample != t.sample_number) {
        t.sample_number = sample;
        if (!held) SetSample(t, sample);
    }
    // The envelope stays off until the next untied note starts its attack.
    t.envelope = SoundTrack::kEnvelopeOff;
    t.flags |= SoundTrack::kFlagPitch;
    WorkOutPitchBase(t);
}

}  // namespace korvex
