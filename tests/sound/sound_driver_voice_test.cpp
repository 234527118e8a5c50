/*
 * Exercises the sound driver's per-voice work one method at a time: key-off, sample and key-on
 * setup, pitch-to-rate lookup, volume, pan setup and movement, and the per-tick voice update with
 * its envelope and portamento. Every test builds a RecordingDriver over VoiceProgram, sets driver
 * and track fields by hand, calls one method, and then checks two things: the recorded chip
 * writes, each a register, a value and a cycle cost, and the state left behind. Cases are tables
 * of inputs and expected results, with a message on each check that names the failing case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

using Table = SoundProgramFixture::Table;
using Writes = std::vector<ChipWrite>;

// Pitch tables for a few notes, a level curve and envelope rates, each value picked so its rule shows.
SoundProgramFixture VoiceProgram() {
    SoundProgramFixture p;
    // PitchToRate reads three things for a note: its octave, that octave's first note and the
    // note's base rate. The pitch's fraction byte then picks a fine step from the table numbered
    // note minus first note, so note 52 in octave 4, whose first note is 48, uses fine table 4.
    struct Note {
        uint8_t note, octave, first;
        uint16_t rate;
    } notes[] = {{52, 4, 48, 0x1000}, {51, 4, 48, 0x0F00}, {53, 4, 48, 0x10F0}, {107, 8, 96, 0x7000},
                 {83, 6, 72, 0x3000}, {44, 3, 36, 0x0A00}, {10, 0x25, 8, 0x0100}, {20, 31, 20, 0x0777}};
    for (const Note& n : notes) {
        p.NoteOctave(n.note, n.octave);
        p.OctaveFirstNote(n.octave, n.first);
        p.NoteRate(n.note, n.rate);
    }
    // Fine steps are set at (note minus first note, fraction): 0x80, 0x40 and 0xEF serve note 52,
    // 0xC0 serves note 51 for vibrato below the note, and 0x01 serves note 10. Entry 0 at fraction
    // 0 gives the 0xFF that octave 31 shifts out of the word.
    p.FineRate(4, 0x80, 0x0B);
    p.FineRate(4, 0x40, 0x02);
    p.FineRate(4, 0xEF, 0x07);
    p.FineRate(3, 0xC0, 0x05);
    p.FineRate(2, 0x01, 0x03);
    p.FineRate(0, 0x00, 0xFF);
    // Level curve entries read by ComputeVolume, and envelope rates read by the decay stages; rate
    // entries 3 and 5 are the decay and sustain-decay rates the EnvelopeStages cases end up with.
    p.TableWord(Table::kLevels, 0x20, 0x8000);
    p.TableWord(Table::kLevels, 0x40, 0x0100);
    p.TableWord(Table::kLevels, 0x48, 0x0080);
    p.TableWord(Table::kLevels, 0x7F, 0x0040);
    p.TableWord(Table::kEnvelopeRates, 3, 0x0200);
    p.TableWord(Table::kEnvelopeRates, 5, 0x0010);
    return p;
}

// A voice past 15 addresses the same voice, so 19 writes voice 3's registers 0xBA + 3, 8 * 3 + 6
// and 8 * 3 + 2. The first write costs 1234 + 200: it takes up the cycles already in
// cycle_accumulator, which then drops to 0.
TEST(SoundDriverVoice, KeyOffWritesEchoVolumeAndRateTwiceSpacedAfterTheEstimate) {
    for (uint8_t voice : {3, 19}) {  // 19 is voice 3 again
        RecordingDriver d{VoiceProgram()};
        d->cycle_accumulator = 1234;
        d->KeyOff(voice);
        EXPECT_EQ(d.Take(), (Writes{Wrote(0xBD, 0, 1434), Wrote(0x1E, 0, 100), Wrote(0x1A, 0, 100),
                                    Wrote(0x1A, 0x1000, 100)}));
        EXPECT_EQ(d->cycle_accumulator, 0u);
    }
}

TEST(SoundDriverVoice, SetSampleWritesTheRecordAndTheBankOfTheVoiceBefore) {
    SoundProgramFixture program = VoiceProgram();
    program.VoiceSample(1, {5, 0x1000, 0x1800, 0x2000, 48});
    // The sample's bank goes to the register of the voice before it: voice 5 uses 8 * 4 = 0x20,
    // and voice 0 wraps to voice 15, 8 * 15 = 0x78, with bit 15 set on the bank number.
    struct Case {
        uint8_t voice;
        uint16_t sample;
        uint8_t bank_register;
    } cases[] = {{0, 1, 0x78}, {5, 1, 0x20}, {5, 0x2001, 0x20}};  // 8 * 0x2001 keeps 16 bits: record 1
    for (const Case& c : cases) {
        RecordingDriver d{program};
        d->voice = c.voice;
        SoundTrack track;
        d->SetSample(track, c.sample);
        uint8_t v = uint8_t(8 * c.voice);
        EXPECT_EQ(d.Take(), (Writes{Wrote(v + 6, 0, 1100), Wrote(v + 2, 0, 100), Wrote(v + 1, 0x1000, 100),
                                    Wrote(v + 5, 0x2000, 100), Wrote(v + 4, 0x0800, 100),
                                    Wrote(c.bank_register, 0x8005, 100)}))
            << int(c.voice) << " " << c.sample;
        EXPECT_EQ(track.sample_start, 0x1000);
        EXPECT_EQ(track.sample_base_note, 12);
    }
}

TEST(SoundDriverVoice, KeyOnRestartsTheSample) {
    RecordingDriver d{VoiceProgram()};
    d->voice = 2;
    SoundTrack track;
    track.echo_send = 0x1234;
    track.sample_start = 0x0400;
    // Voice 2 clears 0x16 and 0x12, writes the echo send to 0xBA + 2, restarts at the sample start
    // and writes 0x8000 to 0x13. The track keeps only kFlagPitch, so its next update writes the
    // pitch.
    d->KeyOn(track);
    EXPECT_EQ(d.Take(), (Writes{Wrote(0x16, 0, 100), Wrote(0x12, 0, 100), Wrote(0xBC, 0x1234, 100),
                                Wrote(0x11, 0x0400, 100), Wrote(0x13, 0x8000, 100)}));
    EXPECT_EQ(track.flags, SoundTrack::kFlagPitch);
}

TEST(SoundDriverVoice, PitchToRateFoldsHighNotesAndShiftsTheFractionByTheOctave) {
    RecordingDriver d{VoiceProgram()};
    // Notes 108 to 191 fold down by 108 and notes 192 to 255 by 148, e.g. 191 − 108 = 83 and 200 −
    // 148 = 52. For 0x3480, note 52's base rate 0x1000 gains fine step 0x0B from table 4 at
    // fraction 0x80, shifted left by octave 4: 0x1000 + 0xB0 = 0x10B0.
    struct Case {
        uint16_t pitch, rate;
        const char* what;
    } cases[] = {
        {0x3480, 0x10B0, "note 52 and a half: fraction shifted by octave 4"},
        {0xC880, 0x10B0, "note 200 plays as 52"},
        {0xA080, 0x10B0, "note 160 plays as 52"},
        {0x6B00, 0x7000, "note 107, the last unfolded"},
        {0xBF00, 0x3000, "note 191 plays as 83"},
        {0xC000, 0x0A00, "note 192 plays as 44"},
        {0xFF00, 0x7000, "note 255 plays as 107"},
        {0x0A01, 0x0160, "octave byte 0x25 shifts by 5"},
        {0x1400, 0x0777, "octave 31 shifts the fraction out of the word"},
    };
    for (const Case& c : cases) EXPECT_EQ(d->PitchToRate(c.pitch), c.rate) << c.what;

    // Cut short: with the octave byte missing the fraction is 0; a missing fraction byte reads 0xFF.
    SoundProgramFixture program = VoiceProgram();
    // Truncating the fixture's bytes makes the driver's table reads fall past the end of the
    // program.
    program.bytes.resize(0x218D);
    RecordingDriver no_octave{program};
    EXPECT_EQ(no_octave->PitchToRate(0x3480), 0xFFFF);
    program = VoiceProgram();
    program.bytes.resize(0x2300);
    RecordingDriver no_fraction{program};
    EXPECT_EQ(no_fraction->PitchToRate(0x3480), 0x1000 + (0xFF << 4));
}

// Each case checks the volume and the cycles added to cycle_accumulator. A full computation costs
// 2281; index 0 or 128 silences at once for 250; offsets that drive the level to 0 cost 927.
// Nothing is written to the chip. Raising velocity from 0x40 to 0x100 hits the 0x3FFF cap, and
// music attenuation counts only when the driver is on a music track.
TEST(SoundDriverVoice, ComputeVolumeFromIndexChannelOffsetsAndAttenuation) {
    struct Case {
        const char* what;
        std::function<void(SoundDriver&, SoundTrack&)> set;
        uint16_t volume;
        uint32_t cost;
    } cases[] = {
        {"plain", nullptr, 0x2000, 2281},
        {"index 0 is silent", [](SoundDriver&, SoundTrack& t) { t.volume_index = 0; }, 0, 250},
        {"index 128 is silent", [](SoundDriver&, SoundTrack& t) { t.volume_index = 128; }, 0, 250},
        {"capped", [](SoundDriver&, SoundTrack& t) { t.velocity = 0x0100; }, 0x3FFF, 2281},
        {"global attenuation", [](SoundDriver& d, SoundTrack&) { d.state.global_attenuation = 8; }, 0x1000, 2281},
        {"music attenuation on a music track",
         [](SoundDriver& d, SoundTrack&) { d.state.music_attenuation = 8, d.music = true; }, 0x1000, 2281},
        {"music attenuation on an effect", [](SoundDriver& d, SoundTrack&) { d.state.music_attenuation = 8; },
         0x2000, 2281},
        {"offsets past the top take the last level", [](SoundDriver&, SoundTrack& t) { t.volume_offset = 0x40; },
         0x0800, 2281},
        {"attenuation past the top takes the last level",
         [](SoundDriver& d, SoundTrack&) { d.state.global_attenuation = 0x40; }, 0x0800, 2281},
        {"offsets down to 0", [](SoundDriver&, SoundTrack& t) { t.volume_offset = -32, t.second_volume_offset = -32; },
         0, 927},
        {"offsets below 0", [](SoundDriver&, SoundTrack& t) { t.volume_offset = -65; }, 0, 927},
    };
    for (const Case& c : cases) {
        RecordingDriver d{VoiceProgram()};
        SoundTrack track;
        // The volume starts at 0x1234, so a case that left it untouched would show.
        track.volume = 0x1234;
        track.volume_index = 0x20;
        track.channel_volume = 0x0100;
        track.velocity = 0x0040;
        if (c.set) c.set(*d.driver, track);
        d->ComputeVolume(track);
        EXPECT_EQ(track.volume, c.volume) << c.what;
        EXPECT_EQ(d->cycle_accumulator, c.cost) << c.what;
        EXPECT_TRUE(d.writes.empty());
    }
}

// SetupPan reads kind, position, width and two speeds from the command. Positions clamp to 0..32,
// and fixed pans (kinds 0 and 8) keep the fraction already in pan.at. Kind 1 bounces edge to edge.
// Kind 2 swings by the width (target 10 + 4 = 14, step 0xFC). Kinds 3, 4 and 7 glide to position
// plus or minus the width. Kinds 5 and 6 glide there and then carry on at the second speed.
TEST(SoundDriverVoice, SetupPanDecodesTheCommand) {
    struct Case {
        uint8_t kind, position, width;
        PanBlock pan;  // mode, reserved, at, step, target, speed, second speed
    } cases[] = {
        {0, 40, 0, {0xFF, 0, 0x2034, 0, 0, 0, 0}},  // fixed: the fraction stays
        {8, 5, 0, {0xFF, 0, 0x0534, 0, 0, 0, 0}},
        {1, 10, 0, {0, 0, 0x0A00, 0xE0, 32, 0x80, 0}},
        {1, 20, 0, {0, 0, 0x1400, 32, 0, -0x80, 0}},
        {2, 10, 4, {0, 0, 0x0A00, 0xFC, 14, 0x80, 0}},
        {2, 20, 30, {0, 0, 0x1400, 30, 0, -0x80, 0}},
        {3, 30, 8, {1, 0, 0x1E00, 0, 32, 0x80, 0}},
        {4, 10, 4, {1, 0, 0x0A00, 0, 6, -0x80, 0}},
        {5, 10, 4, {2, 0, 0x0A00, 0, 14, 0x80, 0x40}},
        {6, 10, 4, {2, 0, 0x0A00, 0, 6, -0x80, -0x40}},
        {7, 10, 4, {1, 0, 0x0A00, 0, 14, 0x80, 0}},
    };
    for (const Case& c : cases) {
        RecordingDriver d{VoiceProgram()};
        d->voice = 2;
        d->state.stereo = 1;
        SoundTrack& track = d->state.effect[2];
        track.pan.at = 0x0034;
        d->SetupPan(track, SoundCommandBytes(0, c.kind, c.position, c.width, 0x80, 0x40));
        const PanBlock& p = track.pan;
        std::string what = "kind " + std::to_string(c.kind) + " at " + std::to_string(c.position);
        EXPECT_EQ(p.mode, c.pan.mode) << what;
        EXPECT_EQ(p.at, c.pan.at) << what;
        EXPECT_EQ(p.step, c.pan.step) << what;
        EXPECT_EQ(p.target, c.pan.target) << what;
        EXPECT_EQ(p.speed, c.pan.speed) << what;
        EXPECT_EQ(p.second_speed, c.pan.second_speed) << what;
        // Every kind writes 0x110 plus the clamped position to 0x80 + voice, then the four key-off
        // writes of voice 2. With stereo on, it copies the position to shared RAM byte 0x005.
        uint8_t position = std::min<uint8_t>(c.position, 32);
        EXPECT_EQ(d.Take(), (Writes{Wrote(0x82, uint16_t(0x110 + position), 100), Wrote(0xBC, 0, 200),
                                    Wrote(0x16, 0, 100), Wrote(0x12, 0, 100), Wrote(0x12, 0x1000, 100)}))
            << what;
        EXPECT_EQ(d.shared_ram[0x005], position) << what;
    }
}

// With stereo off the pan is forced to the centre, 16 (0x120), instead of the asked 8 (0x118).
// While following the Z80 program, shared RAM keeps its 0xAA.
TEST(SoundDriverVoice, PanWritesWithStereoOffOrWhileFollowing) {
    struct Case {
        uint8_t stereo, follow;
        uint16_t value;
        uint8_t shared;
    } cases[] = {{0, 0, 0x120, 16}, {1, 0, 0x118, 8}, {0, 1, 0x120, 0xAA}, {1, 1, 0x118, 0xAA}};
    for (const Case& c : cases) {
        RecordingDriver d{VoiceProgram()};
        d.shared_ram[0x005] = 0xAA;
        d->state.stereo = c.stereo;
        d->follow = c.follow;
        d->voice = 0;
        d->SetupPan(d->state.effect[0], SoundCommandBytes(0, 3, 8, 4, 0x10));
        ASSERT_FALSE(d.writes.empty());
        EXPECT_EQ(d.writes[0], Wrote(0x80, c.value, 100));
        EXPECT_EQ(d.shared_ram[0x005], c.shared);
    }
}

// Kind 7 on voice 15 copies the track to the next voice, which wraps to 0, when that voice's
// priority is not above last_priority: priority 5 is overwritten, 6 is left alone. The copy glides
// the other way, to 10 − 4 = 6, and takes the width as its delay.
TEST(SoundDriverVoice, PanKindSevenCopiesTheTrackToTheNextVoiceUnlessItOutranks) {
    for (uint8_t next_priority : {5, 6}) {
        RecordingDriver d{VoiceProgram()};
        d->voice = 15;
        d->last_priority = 5;
        SoundTrack& track = d->state.effect[15];
        track.state = 0xFF;
        track.priority = 5;
        track.place = 0x5123;
        d->state.effect[0].priority = next_priority;
        d->SetupPan(track, SoundCommandBytes(0, 7, 10, 4, 0x80));
        const SoundTrack& copy = d->state.effect[0];
        if (next_priority == 6) {
            EXPECT_EQ(copy.state, 0);
            continue;
        }
        EXPECT_EQ(copy.place, 0x5123u);
        EXPECT_EQ(copy.pan.at, 0x0A00);
        EXPECT_EQ(copy.pan.mode, 1);
        EXPECT_EQ(copy.pan.target, 6);
        EXPECT_EQ(copy.pan.speed, -0x80);
        EXPECT_EQ(copy.delay, 4);
        EXPECT_EQ(track.pan.target, 14);
        EXPECT_EQ(track.delay, 0);
        EXPECT_EQ(d.writes.size(), 5u);  // the copy writes nothing yet
    }
}

// The first four positions at which a moving pan turns round, changes course or stops.
std::vector<int> Turns(uint8_t kind, uint8_t position, uint8_t width) {
    RecordingDriver d{VoiceProgram()};
    SoundTrack track;
    // Speeds of 0x100 move one whole position per Move, the position being the high byte of
    // pan.at.
    d->SetupPan(track, SoundCommandBytes(0, kind, position, width, 0x100, 0x100));
    std::vector<int> turns;
    // A turn is any change of speed, target or mode. The walk ends at four turns, at 200 steps, or
    // once pan.mode has its top bit set.
    for (int step = 0; step < 200 && turns.size() < 4 && !(track.pan.mode & 0x80); ++step) {
        PanBlock before = track.pan;
        track.pan.Move();
        EXPECT_LE(track.pan.Position(), 32);
        if (track.pan.speed != before.speed || track.pan.target != before.target || track.pan.mode != before.mode)
            turns.push_back(track.pan.Position());
    }
    return turns;
}

// From 30 with width 4, kind 5 would target 34, which is clamped to the edge 32. Its glide and its
// run to the edge therefore end at the same place, giving one turn.
TEST(SoundDriverVoice, MovingPansTurnAtTheirTargets) {
    EXPECT_EQ(Turns(1, 10, 0), (std::vector<int>{32, 0, 32, 0}));  // rightwards first
    EXPECT_EQ(Turns(1, 20, 0), (std::vector<int>{0, 32, 0, 32}));  // leftwards first
    EXPECT_EQ(Turns(2, 10, 4), (std::vector<int>{14, 10, 14, 10}));
    EXPECT_EQ(Turns(3, 10, 4), (std::vector<int>{14}));      // glide and stop
    EXPECT_EQ(Turns(5, 10, 4), (std::vector<int>{14, 32}));  // glide, then on to the right edge
    EXPECT_EQ(Turns(6, 10, 4), (std::vector<int>{6, 0}));
    EXPECT_EQ(Turns(5, 30, 4), (std::vector<int>{32}));  // already bound for the edge
}

// A sounding track on voice 1: fixed pan, attack from 0x1000 by 0x800, volume 0x2000, note 52.
struct UpdateCase {
    const char* what;
    std::function<void(SoundDriver&, SoundTrack&)> set;
    Writes writes;
};

TEST(SoundDriverVoice, UpdateVoiceWritesPanVolumeAndPitchWithTheirCosts) {
    // Voice 1's writes are 0x0E, the envelope level times the volume, and 0x0A, the pitch's rate.
    // In the plain case, attack lifts the level 0x1000 + 0x800 = 0x1800, and 0x1800 * 0x2000 >> 16
    // = 0x0300; pitch 0x3400 is note 52 at rate 0x1000. Fade B at level 0x8000 halves 0x0300 to
    // 0x0180. A pitch_offset of 0x100 lifts a kFlagMarked track one note, to 53 at 0x10F0.
    UpdateCase cases[] = {
        {"plain", nullptr, {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x1000, 880)}},
        {"moving pan",
         [](SoundDriver& d, SoundTrack& t) {
             d.state.stereo = 1;
             t.pan = PanBlock{0, 0, 0x0A00, 0xE0, 32, 0x100, 0};
         },
         {Wrote(0x81, 0x11B, 500), Wrote(0x0E, 0x0300, 1514), Wrote(0x0A, 0x1000, 880)}},
        {"held: envelope only", [](SoundDriver& d, SoundTrack&) { d.held = true; }, {}},
        {"envelope stage 2 writes nothing", [](SoundDriver&, SoundTrack& t) { t.envelope = 2; }, {}},
        {"envelope off writes nothing", [](SoundDriver&, SoundTrack& t) { t.envelope = 5; }, {}},
        {"no pitch due", [](SoundDriver&, SoundTrack& t) { t.flags = 0; }, {Wrote(0x0E, 0x0300, 1914)}},
        {"vibrato",
         [](SoundDriver&, SoundTrack& t) {
             // LFO rate 0x4000 with depth 0x100 lifts the pitch to 0x3440, whose fine step 0x02
             // gives 0x1020. With kFlagLfoNegate it drops to 0x33C0, note 51 at 0x0F00 + 0x50.
             t.flags = SoundTrack::kFlagVibrato, t.lfo_rate = 0x4000, t.vibrato_depth = 0x0100;
         },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x1020, 1557)}},
        {"vibrato below the note",
         [](SoundDriver&, SoundTrack& t) {
             t.flags = SoundTrack::kFlagVibrato | SoundTrack::kFlagLfoNegate, t.lfo_rate = 0x4000,
             t.vibrato_depth = 0x0100;
         },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x0F50, 1557)}},
        {"LFO past its top runs down",
         [](SoundDriver&, SoundTrack& t) {
             // From phase 0xF000 the LFO passes its top, and the resulting pitch 0x34EF reads fine
             // step 0x07, giving 0x1070.
             t.flags = SoundTrack::kFlagVibrato, t.lfo_phase = 0xF000, t.lfo_rate = 0x2000, t.vibrato_depth = 0x0100;
         },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x1070, 1795)}},
        {"pitch offset on a marked instrument",
         [](SoundDriver& d, SoundTrack& t) { d.state.pitch_offset = 0x100, t.flags |= SoundTrack::kFlagMarked; },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x10F0, 880)}},
        {"pitch offset on another", [](SoundDriver& d, SoundTrack&) { d.state.pitch_offset = 0x100; },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x1000, 880)}},
        {"tremolo",
         [](SoundDriver&, SoundTrack& t) {
             t.flags = SoundTrack::kFlagTremolo, t.lfo_rate = 0x8000, t.tremolo_depth = 0x8000;
         },
         {Wrote(0x0E, 0x023F, 3642)}},
        {"no tremolo on a single note",
         [](SoundDriver&, SoundTrack& t) {
             // Tremolo is skipped when the track's state is 1, so only the plain level is written.
             t.state = 1, t.flags = SoundTrack::kFlagTremolo, t.lfo_rate = 0x8000, t.tremolo_depth = 0x8000;
         },
         {Wrote(0x0E, 0x0300, 1914)}},
        {"fade B on a music track",
         [](SoundDriver& d, SoundTrack&) { d.music = true, d.state.fade_b_direction = 1, d.state.fade_b_level = 0x8000; },
         {Wrote(0x0E, 0x0180, 2608), Wrote(0x0A, 0x1000, 880)}},
        {"fade B passes effects by",
         [](SoundDriver& d, SoundTrack&) { d.state.fade_b_direction = 1, d.state.fade_b_level = 0x8000; },
         {Wrote(0x0E, 0x0300, 1914), Wrote(0x0A, 0x1000, 880)}},
        {"fade A on a single note",
         [](SoundDriver& d, SoundTrack& t) {
             t.state = 1, d.state.fade_a_direction = 0xFF, d.state.fade_a_level = 0x8000;
         },
         {Wrote(0x0E, 0x0180, 2608), Wrote(0x0A, 0x1000, 880)}},
    };
    for (const UpdateCase& c : cases) {
        RecordingDriver d{VoiceProgram()};
        d->voice = 1;
        SoundTrack track;
        // The base track is sounding (state 0xFF), has a fixed pan (mode 0xFF), is in attack, and
        // has its pitch marked due.
        track.state = 0xFF;
        track.pan.mode = 0xFF;
        track.envelope = 0;
        track.envelope_level = 0x1000;
        track.envelope_rate = 0x0800;
        track.volume = 0x2000;
        track.flags = SoundTrack::kFlagPitch;
        track.current_pitch = 0x3400;
        if (c.set) c.set(*d.driver, track);
        uint8_t envelope = track.envelope;
        d->UpdateVoice(track);
        EXPECT_EQ(d.Take(), c.writes) << c.what;
        // Every update clears the pitch-due flag, whether or not it wrote the pitch.
        EXPECT_EQ(track.flags & SoundTrack::kFlagPitch, 0) << c.what;
        if (envelope == 0) {
            EXPECT_EQ(track.envelope_level, 0x1800) << c.what;
        }
    }
}

// Attack adds the rate. Passing 0xFFFF clamps the level there, moves to decay and loads the decay
// rate; landing exactly on 0xFFFF stays in attack. Decay subtracts the rate down to the sustain
// level, then moves to stage 3 with the sustain-decay rate (entry 5, 0x0010). A sustain of 0 ends
// at stage 5, which changes nothing.
TEST(SoundDriverVoice, EnvelopeStages) {
    struct Case {
        const char* what;
        uint8_t envelope;
        uint16_t level, rate, sustain;
        uint8_t envelope_after;
        uint16_t level_after, rate_after;
    } cases[] = {
        {"attack overflows into decay", 0, 0xF000, 0x2000, 0x4000, 1, 0xFFFF, 0x0200},
        {"attack up to the top", 0, 0xF000, 0x0FFF, 0x4000, 0, 0xFFFF, 0x0FFF},
        {"decay above sustain", 1, 0x8000, 0x0100, 0x4000, 1, 0x7F00, 0x0100},
        {"decay reaches sustain", 1, 0x4080, 0x0100, 0x4000, 3, 0x4000, 0x0010},
        {"decay with no sustain ends", 1, 0x0080, 0x0100, 0, 5, 0, 0x0100},
        {"sustain decay", 3, 0x0100, 0x0010, 0x4000, 3, 0x00F0, 0x0010},
        {"release ends", 4, 0x0010, 0x0010, 0, 5, 0, 0x0010},
        {"off stays", 5, 0x0777, 0x0010, 0, 5, 0x0777, 0x0010},
    };
    for (const Case& c : cases) {
        RecordingDriver d{VoiceProgram()};
        SoundTrack track;
        track.state = 0xFF;
        track.pan.mode = 0xFF;
        track.envelope = c.envelope;
        track.envelope_level = c.level;
        track.envelope_rate = c.rate;
        track.sustain_level = c.sustain;
        track.decay_index = 0x83;  // doubled and kept to a byte: entry 3
        track.sustain_decay_index = 5;
        d->UpdateVoice(track);
        EXPECT_EQ(track.envelope, c.envelope_after) << c.what;
        EXPECT_EQ(track.envelope_level, c.level_after) << c.what;
        EXPECT_EQ(track.envelope_rate, c.rate_after) << c.what;
    }
}

// Each update moves current_pitch by the step, and on reaching the target stops there and sets
// portamento_state to 1. Updates up to and including that one write the level and the pitch; the
// next drops the state to 0 and writes only the level. Since 0x3000 + 2 * 0x300 would pass 0x3400,
// the second step lands on the target.
TEST(SoundDriverVoice, PortamentoSlidesToItsTargetAndWritesOnceMoreOnArrival) {
    struct Step {
        uint16_t pitch;
        uint8_t state;
        bool pitch_written;
    };
    struct Case {
        uint16_t from, to;
        int16_t step;
        std::vector<Step> steps;
    } cases[] = {
        {0x3000, 0x3400, 0x0300, {{0x3300, 0xFF, true}, {0x3400, 1, true}, {0x3400, 0, false}}},
        {0x3400, 0x3000, -0x0300, {{0x3100, 0xFF, true}, {0x3000, 1, true}, {0x3000, 0, false}}},
        {0x3000, 0x3300, 0x0300, {{0x3300, 1, true}, {0x3300, 0, false}}},
    };
    for (const Case& c : cases) {
        RecordingDriver d{VoiceProgram()};
        SoundTrack track;
        track.pan.mode = 0xFF;
        track.envelope = 3;
        track.envelope_level = 0x8000;
        track.portamento_state = 0xFF;
        track.current_pitch = c.from;
        track.target_pitch = c.to;
        track.portamento_step = c.step;
        for (const Step& s : c.steps) {
            d->UpdateVoice(track);
            Writes writes = d.Take();
            EXPECT_EQ(track.current_pitch, s.pitch) << std::hex << c.from;
            EXPECT_EQ(track.portamento_state, s.state) << std::hex << c.from;
            EXPECT_EQ(writes.size(), s.pitch_written ? 2u : 1u) << std::hex << c.from;
        }
    }
}

}  // namespace
