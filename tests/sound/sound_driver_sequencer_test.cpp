#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

using Writes = std::vector<ChipWrite>;
using Table = SoundProgramFixture::Table;

constexpr uint32_t kSong = 0x5000;  // music: voice 0
constexpr uint32_t kTrack = kSong + 0x21;
constexpr uint32_t kEffect5 = 0x5100, kEffect6 = 0x5180, kNote = 0x5200;  // effects and a note on voice 2
constexpr uint32_t kBackground = 0x5300;                                  // music: voice 2

// Pitch tables, sample 1 (base note 60, so a note plays at its own rate), instrument 0 (sample 1,
// marked) and table entries picked so each rule shows in the numbers.
SoundProgramFixture SequencerProgram() {
    SoundProgramFixture p;
    p.TunedPitchTables();
    p.VoiceSample(1, {0, 0x0000, 0x0000, 0x1000, 60});
    p.Bytes(SoundProgramFixture::kInstrumentTables, {0x01, 0x80, 0x00, 1, 2, 3, 4, 5});
    p.TableWord(Table::kAttackRates, 1, 0x8000);
    p.TableWord(Table::kSustainLevels, 0x20, 0xFFFF);  // attack scaling of note events 0x90
    p.TableWord(Table::kSustainLevels, 3, 0x8000);     // instrument 0's sustain level
    p.TableWord(Table::kSustainLevels, 8, 0x8000);     // fade target of byte 2 = 0x10
    p.TableWord(Table::kLevels, 0x20, 0x0100);         // velocity of note events 0x90
    p.TableWord(Table::kLevels, 0x40, 0x0100);         // no attenuation
    p.TableWord(Table::kLevels, 0x60, 0x0400);         // volume index 0x60
    p.TableWord(Table::kEnvelopeRates, 2, 0x4000);
    p.TableWord(Table::kEnvelopeRates, 4, 0x0100);
    p.TableWord(Table::kEnvelopeRates, 5, 0x2000);
    p.TableWord(Table::kVolumeEntries, 2, 0x0100);
    p.SongTable(0, 0, {kSong, kEffect5, kEffect6, kNote, kBackground});
    p.Bytes(kSong, {0x00, 0x00, 0x21});
    p.Bytes(kTrack, {
                        0xC1, 0x01, 0x00,  // tempo 0x100: one time unit a step
                        0xC4, 0x00,        // instrument 0
                        0xC6, 0x02,        // channel volume
                        0xC7, 0x20,        // pan position 8
                        0xD0,              // mark 0
                        0x90, 0x3C, 0x02,  // note 60, released after 2
                        0x03,              // 3 units
                        0xD4, 0x01,        // back to mark 0 once more
                        0x90, 0xBE, 0x01,  // note 62, tied
                        0x02,
                        0x90, 0x40, 0x01,  // note 64: no key-on after the tie
                        0x02,
                        0xFF,
                    });
    // Effects of priority 5 and 6 on voice 2: one note, then their end.
    for (auto [at, priority] : {std::pair{kEffect5, uint8_t(5)}, std::pair{kEffect6, uint8_t(6)}}) {
        p.Bytes(at, {priority, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21});
        p.Bytes(at + 0x21, {0xC1, 0x01, 0x00, 0xC4, 0x00, 0xC6, 0x02, 0x90, 0x48, 0x01, 0x02, 0xFF});
    }
    // A single note on voice 2: priority 5, 3 steps, sample 1 at note 67, volume entry 2.
    p.Bytes(kNote, {0x82, 0x05, 0x00, 0x03, 0x00, 0x00, 0x02, 0x00, 0x01, 0x43, 0x00});
    // Music on voice 2 with a marked instrument, held at one note.
    p.Bytes(kBackground, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21});
    p.Bytes(kBackground + 0x21, {0xC1, 0x01, 0x00, 0xC4, 0x00, 0xC6, 0x02, 0xC7, 0x7F, 0x90, 0x30, 0x00, 0x7F, 0xFF});
    return p;
}

// A second song table on the same program: music on voices 0 and 1, an effect on voice 1, a
// held single note on voice 2 and a sampled sound of two steps on ADPCM slot 0.
constexpr uint32_t kHeldSongs = 0x4100;
constexpr uint32_t kHeldSong = 0x5400, kHeldEffect = 0x5500, kHeldNote = 0x5580, kTwoStepSound = 0x55C0;

SoundProgramFixture HeldSongProgram() {
    SoundProgramFixture p = SequencerProgram();
    // Instrument 1: sample 1, marked, attack 1 (0x8000), decay 2 (0x4000) down to the sustain
    // level 0x7FFF (entry 6), which it meets exactly; then 4 (0x0100).
    p.Bytes(SoundProgramFixture::kInstrumentTables + 8, {0x01, 0x80, 0x00, 1, 2, 6, 4, 5});
    p.TableWord(Table::kSustainLevels, 6, 0x7FFF);
    p.TableWord(Table::kLfoRates, 1, 0x4000);  // a quarter period a step
    p.TableWord(Table::kVibratoDepths, 1, 0x0100);
    p.AdpcmSample(3, 2, 0x1000, 0x1080);  // two steps of 64
    p.SongTable(0, 0, {kHeldSong, kHeldEffect, kHeldNote, kTwoStepSound}, kHeldSongs);
    p.Bytes(kHeldSong, {0x00, 0x00, 0x21, 0x00, 0x80});
    p.Bytes(kHeldSong + 0x21, {
                                  0xC1, 0x01, 0x00,  // tempo 0x100
                                  0xC4, 0x01,        // instrument 1
                                  0xC6, 0x02,        // channel volume
                                  0xE4, 0x05, 0x5A,  // the echo length it has: no reset
                                  0xDD, 0xC0,        // transpose offset -64
                                  0xD0,              // mark 0
                                  0xDD, 0x01,        // +1
                                  0xD4, 0x41,        // 65 times more: +2 in all
                                  0x90, 0x3C, 0x00,  // note 60 (62), no release
                                  0x06,
                                  0xE1, 0x01,        // LFO
                                  0xC5, 0x01,        // vibrato
                                  0x90, 0x3C, 0x00,  // the LFO starts again at each note
                                  0x02,
                                  0x90, 0x3C, 0x00,
                                  0x02,
                                  0xCB,              // not in a repeat pass: nothing
                                  0xCC, 0x00, 0x00,  // a repeat pass from here
                                  0xCB,              // ends it
                                  0x01, 0xFF,
                              });
    // Voice 1 reads an instrument while the effect holds the voice.
    p.Bytes(kHeldSong + 0x80, {0x01, 0xC4, 0x00, 0x7F, 0xFF});
    p.Bytes(kHeldEffect, {0x01, 0x00, 0x00, 0x00, 0x21});
    p.Bytes(kHeldEffect + 0x21, {0xC1, 0x01, 0x00, 0x02, 0xFF});
    // Held (no time limit) note on voice 2: priority 1, time 2, gate 5, sample 1 at note 67.
    p.Bytes(kHeldNote, {0x82, 0x81, 0x00, 0x02, 0x00, 0x05, 0x02, 0x00, 0x01, 0x43, 0x00});
    p.AdpcmSound(kTwoStepSound, 0, 0x01, 2, 3);
    return p;
}

std::string Line(int tick, const ChipWrite& w) {
    char text[40];
    std::snprintf(text, sizeof(text), "%d %02X=%04X after %u", tick, w.reg, w.value, unsigned(w.time));
    return text;
}

std::string GoldenLines(const std::string& path) {
    std::ifstream in(path);
    std::string text, line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') text += line + "\n";
    return text;
}

// Commands posted before the ticks named, through the mailbox; every write with the tick it
// came in, against the list kept with the tests.
using Posts = std::vector<std::pair<int, std::array<uint8_t, 16>>>;

void ExpectGoldenTicks(RecordingDriver& d, int ticks, const Posts& posts, const std::string& name) {
    std::string lines;
    for (int tick = 1; tick <= ticks; ++tick) {
        for (const auto& [at, command] : posts)
            if (at == tick) d.Post(command);
        d->Tick();
        for (const ChipWrite& w : d.Take()) lines += Line(tick, w) + "\n";
    }
    const std::string golden = std::string(VTRL_TEST_DATA) + "/sound_driver/" + name;
    const std::string fresh = ::testing::TempDir() + name;
    std::ofstream(fresh) << lines;
    EXPECT_EQ(lines, GoldenLines(golden)) << "fresh list in " << fresh;
}

// The song through the mailbox and the ticks, a fade of the music posted part-way.
TEST(SoundDriverSequencer, SongWritesMatchTheirGoldenList) {
    RecordingDriver d{SequencerProgram()};
    d.Start();
    std::array<uint8_t, 16> fade{0xFF, 0x07, 0x10, 0x20, 0x00};  // music out by 0x2000 a step
    ExpectGoldenTicks(d, 48, {{1, SoundCommandBytes(0)}, {14, fade}}, "song_writes.txt");
    EXPECT_EQ(d->state.music[0].state, 0);
    EXPECT_EQ(d->state.fade_b_level, 0x8000);
}

// Held voices, a long repeat, the LFO restarted at each note, the pitch offset on a note that
// is only updated, an end inside a repeat pass and a sampled sound counted down by the tick.
TEST(SoundDriverSequencer, HeldSongWritesMatchTheirGoldenList) {
    RecordingDriver d{HeldSongProgram()};
    d.Start();
    std::array<uint8_t, 16> pitch_offset{0xFF, 0x09, 0x00, 0x00, 0x01};  // 1/16 semitone up
    ExpectGoldenTicks(d, 48,
                      {{1, SoundCommandBytes(0)},
                       {3, pitch_offset},
                       {5, SoundCommandBytes(1)},
                       {7, SoundCommandBytes(2)},
                       {9, SoundCommandBytes(3)}},
                      "held_song_writes.txt");
    EXPECT_EQ(d->state.music[0].state, 0);
    const SoundTrack& note = d->state.effect[2];
    EXPECT_EQ(note.state, 1);  // held: no time limit
    EXPECT_EQ(note.gate, 0u);  // a bare sample has no release
    EXPECT_EQ(d->state.adpcm[0].left, 0);
    EXPECT_EQ(d->state.adpcm[0].priority, 0);
}

// An effect or single note on voice 2 after another one that has stepped twice.
TEST(SoundDriverSequencer, AnEffectReplacesOneOfEqualOrLowerPriority) {
    const struct {
        uint16_t first, second;  // songs 1 and 2: effects of priority 5 and 6; 3: a note of priority 5
        bool replaced;
    } cases[] = {
        {1, 1, true}, {2, 1, false}, {1, 2, true}, {2, 3, false}, {1, 3, true}, {3, 1, true},
    };
    for (const auto& c : cases) {
        RecordingDriver d{SequencerProgram()};
        d.Start();
        d.Queue(SoundCommandBytes(c.first));
        d->TakeCommand();
        d->StepSequencer();
        d->StepSequencer();
        const SoundTrack before = d->state.effect[2];
        d.Queue(SoundCommandBytes(c.second));
        d->TakeCommand();
        const SoundTrack& after = d->state.effect[2];
        bool same = after.state == before.state && after.priority == before.priority && after.place == before.place &&
                    after.time == before.time;
        EXPECT_EQ(!same, c.replaced) << c.first << " then " << c.second;
        EXPECT_EQ(after.priority, c.replaced ? (c.second == 2 ? 6 : 5) : before.priority);
    }
}

// Music on voice 2 writes nothing while an effect holds the voice, and gets it back at the
// effect's end: sample, pan and (for its marked instrument) key-on at once.
TEST(SoundDriverSequencer, AnEffectHoldsTheVoiceAndGivesItBack) {
    RecordingDriver d{SequencerProgram()};
    d.Start();
    d.Queue(SoundCommandBytes(4));
    d->TakeCommand();
    d->StepSequencer();
    d.Take();
    d.Queue(SoundCommandBytes(1, 0, 4));  // fixed pan at position 4
    d->TakeCommand();
    EXPECT_EQ(d.Take().back(), Wrote(0x12, 0x1000, 100));  // the effect's pan write and key-off
    d->StepSequencer();  // the effect's note
    d->StepSequencer();
    Writes held = d.Take();
    d.shared_ram[0x005] = 0x55;
    d->StepSequencer();  // the effect ends: its voice goes back
    EXPECT_EQ(d.shared_ram[0x005], 0x55);  // giving the pan back does not show it to the 68000
    Writes w = d.Take();
    ASSERT_GE(w.size(), 4u + 6 + 1 + 5);
    EXPECT_EQ(w[4], Wrote(0x16, 0, 100 + 1000));  // sample set-up of the music's sample
    EXPECT_EQ(w[9], Wrote(0x08, 0x8000, 100));    // its bank, in the slot of voice 1
    EXPECT_EQ(w[10], Wrote(0x82, 0x130, 550));    // the music's pan, right
    EXPECT_EQ(w[15], Wrote(0x13, 0x8000, 100));   // key-on
    EXPECT_EQ(d->state.effect[2].state, 0);
    d->StepSequencer();
    EXPECT_FALSE(d.Take().empty());  // the music writes again

    // The same effect steps with no music under it write the same registers and values.
    RecordingDriver alone{SequencerProgram()};
    alone.Start();
    alone.Queue(SoundCommandBytes(1, 0, 4));
    alone->TakeCommand();
    alone->StepSequencer();
    alone->StepSequencer();
    Writes effect_only = alone.Take();
    effect_only.erase(effect_only.begin(), effect_only.begin() + 5);  // its start: pan and key-off
    ASSERT_EQ(held.size(), effect_only.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].reg, effect_only[i].reg) << i;
        EXPECT_EQ(held[i].value, effect_only[i].value) << i;
    }
}

// A copied effect (pan kind 7) waits four sequencer steps, then takes voice 3 with its own pan.
TEST(SoundDriverSequencer, ASpreadEffectTakesTheNextVoiceFourStepsLater) {
    RecordingDriver d{SequencerProgram()};
    d.Start();
    d.Queue(SoundCommandBytes(1, 7, 20, 6, 0x0100));
    d->TakeCommand();
    const SoundTrack& copy = d->state.effect[3];
    EXPECT_EQ(copy.delay, 4);
    EXPECT_EQ(copy.pan.target, 14);
    EXPECT_EQ(copy.pan.speed, -0x100);
    d.Take();
    for (int step = 1; step <= 3; ++step) {
        d->StepSequencer();
        for (const ChipWrite& w : d.Take()) EXPECT_NE(w.reg & 0xF8, 0x18) << "voice 3 written at step " << step;
    }
    d->StepSequencer();
    Writes w = d.Take();
    auto pan = std::find_if(w.begin(), w.end(), [](const ChipWrite& x) { return x.reg == 0x83; });
    ASSERT_NE(pan, w.end());
    EXPECT_EQ(pan->value, 0x110 + 20);
    EXPECT_EQ(pan[1], Wrote(0xBD, 0, 200));  // key-off of voice 3
    EXPECT_EQ(d.shared_ram[0x005], 20);
}

// A track set up by hand, stepped once with the given tempo.
struct TimedCase {
    uint32_t time;
    uint16_t tempo;
    uint32_t time_after;
    bool read;  // events read (the delta of 0x10 at the track's place)
};

TEST(SoundDriverSequencer, TimeRunsDownByTheTempoAndEventsAreReadWhenItRunsOut) {
    const TimedCase cases[] = {
        {0x300, 0x200, 0x100, false},
        {0x100, 0x200, 0x1000 - 0x100, true},  // overshoot: the remainder is kept
        {0x200, 0x200, 0x1000, true},          // exactly the tempo: read in this step
        {0x200, 0, 0x200, false},              // no tempo yet: waits for ever
        {0, 0, 0x1000, true},
    };
    SoundProgramFixture p = SequencerProgram();
    p.Bytes(0x6000, {0x10, 0xFF});
    for (const TimedCase& c : cases) {
        RecordingDriver d{p};
        d.Start();
        SoundTrack& m = d->state.music[1];
        m.state = 0xFF;
        m.envelope = 5;
        m.place = 0x6000;
        m.time = c.time;
        d->state.global_tempo = c.tempo;
        d->StepSequencer();
        EXPECT_EQ(m.time, c.time_after) << std::hex << c.time << " " << c.tempo;
        EXPECT_EQ(m.place, c.read ? 0x6001u : 0x6000u) << std::hex << c.time << " " << c.tempo;
    }
}

// Events at 0x6000 on a playing track of voice 1, up to a delta time or the track's end.
struct EventCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<void(SoundTrack&, SoundDriver&)> set;
    std::function<void(const SoundTrack&, const SoundDriver&, const Writes&)> check;
    bool music = true;
};

constexpr uint32_t kEvents = 0x6000;

void RunEvents(const SoundProgramFixture& base, const EventCase& c) {
    SoundProgramFixture p = base;
    uint32_t at = kEvents;
    for (uint8_t b : c.bytes) p.Byte(at++, b);
    p.Byte(at, 0xFF);  // ends a delta time at the end of the bytes
    p.Bytes(0x6222, {0x01, 0xFF});
    p.Bytes(0x6333, {0x01, 0xFF});
    RecordingDriver d{p};
    d.Start();
    d->voice = 1;
    d->music = c.music;
    SoundTrack& t = c.music ? d->state.music[1] : d->state.effect[1];
    t.state = 0xFF;
    t.envelope = 5;
    t.pan.mode = 0xFF;
    t.place = t.loop_start = kEvents;
    d->state.music[2].loop_start = 0x6222;
    d->state.effect[2].loop_start = 0x6333;
    if (c.set) c.set(t, *d.driver);
    d->ReadEvents(t);
    c.check(t, *d.driver, d.Take());
}

TEST(SoundDriverSequencer, EventTable) {
    SoundProgramFixture p = SequencerProgram();
    p.TableWord(Table::kDetunes, 0x10, 0x0030);
    p.TableWord(Table::kDetunes, 0x80, 0x0100);
    p.TableWord(Table::kDetunes, 0x7F, 0x0020);  // 256 - 0x81
    p.TableWord(Table::kLfoRates, 3, 0x0800);
    p.Word(0x3B85 + 2 * 0x90, 0x0077);  // vibrato depth 0x90: read past the 128 entries
    p.TableWord(Table::kTremoloDepths, 4, 0x1000);
    p.Word(0x3685 + 2 * 0x81, 0x1234);  // echo send 0x81: read past the 128 entries
    const std::vector<EventCase> cases = {
        {"C3 detune up",
         {0xC3, 0x10, 0x01},
         [](SoundTrack& t, SoundDriver&) { t.fine_tune = -2; },
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.detune, 0x30);
             EXPECT_EQ(t.pitch_base, 0x2E);
         }},
        {"C3 0x80 is the last step up", {0xC3, 0x80, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.detune, 0x100); }},
        {"C3 0x81 is the first step down", {0xC3, 0x81, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.detune, -0x20); }},
        {"C5 E1 E2: vibrato and tremolo with an LFO", {0xC5, 0x90, 0xE1, 0x03, 0xE2, 0x04, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.vibrato_depth, 0x77);
             EXPECT_EQ(t.lfo_rate, 0x800);
             EXPECT_EQ(t.tremolo_depth, 0x1000);
             EXPECT_EQ(t.flags & 0x0C, 0x0C);
         }},
        {"C5 without an LFO rate sets no vibrato", {0xC5, 0x90, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.flags & 0x0C, 0); }},
        {"C7 on an effect track skips its operand",
         {0xC7, 0x7F, 0x01},
         nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes& w) {
             EXPECT_EQ(t.pan.at, 0);
             EXPECT_TRUE(w.empty());
             EXPECT_EQ(t.place, kEvents + 3);
         },
         false},
        {"C7 on a held music track moves the pan without writing",
         {0xC7, 0x44, 0x01},
         [](SoundTrack& t, SoundDriver& d) { t.pan.at = 0x0055, d.held = true; },
         [](const SoundTrack& t, const SoundDriver&, const Writes& w) {
             EXPECT_EQ(t.pan.at, 0x1155);
             EXPECT_TRUE(w.empty());
         }},
        {"C9 portamento speed keeps the step's direction",
         {0xC9, 0x11, 0x01},
         [](SoundTrack& t, SoundDriver&) { t.portamento_step = -0x0105; },
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(uint16_t(t.portamento_step), 0xFEDE);
         }},
        {"CA repeats from the start, CB ends the repeat pass: the track ends",
         {0xCB, 0xCA},
         nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes& w) {
             EXPECT_EQ(t.state, 0);
             EXPECT_EQ(w.size(), 4u);  // the voice keyed off
         }},
        {"CC jumps into a repeat pass, CD leaves it", {0xCC, 0x00, 0x02, 0x01, 0xFF, 0xCD, 0xFF, 0xFB}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.state, 0xFF);
             EXPECT_EQ(t.place, kEvents + 4);
         }},
        {"CD outside a repeat pass goes on", {0xCD, 0x00, 0x10, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.place, kEvents + 4); }},
        {"CF takes another track's start", {0xCF, 0x12}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.place, 0x6223u); }},
        {"CF from an effect track", {0xCF, 0x02}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.place, 0x6334u); }, false},
        {"D4 count 1 plays the loop twice, D8 leaves on the last pass",
         {0xD1, 0xDD, 0x01, 0xD9, 0x00, 0x03, 0xD5, 0x01, 0xFF, 0x01},
         nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.transpose_offset, 2);
             EXPECT_EQ(t.place, kEvents + 10);
             EXPECT_EQ(t.loop_counters[1], 0);
         }},
        {"DC DD clamp the transpose", {0xDC, 0x05, 0xDD, 0x70, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.transpose_offset, 63);
             EXPECT_EQ(t.pitch_base, 0x3F00);  // 5 + 63 kept to 63 too
         }},
        {"DF clamps below", {0xDF, 0xB0, 0x01}, [](SoundTrack& t, SoundDriver&) { t.second_volume_offset = -10; },
         [](const SoundTrack& t, const SoundDriver&, const Writes&) { EXPECT_EQ(t.second_volume_offset, -64); }},
        {"E0 E3 E6", {0xE0, 0x00, 0xE3, 0x99, 0xE6, 0x81, 0x01}, [](SoundTrack& t, SoundDriver&) { t.flags = 0x20; },
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.flags & 0x20, 0);
             EXPECT_EQ(t.priority, 0x99);
             EXPECT_EQ(t.echo_send, 0x48D0);
         }},
        {"E4 shorter echo resets it first, E5 feedback", {0xE4, 0x01, 0x00, 0xE4, 0x02, 0x00, 0xE5, 0x12, 0x34, 0x01},
         nullptr,
         [](const SoundTrack&, const SoundDriver& d, const Writes& w) {
             EXPECT_EQ(w, (Writes{Wrote(0xE3, 0, 350), Wrote(0xD9, 0x0100, 100), Wrote(0xD9, 0x0200, 350),
                                  Wrote(0x93, 0x1234, 350)}));
             EXPECT_EQ(d.state.echo_length, 0x0200);
         }},
        {"C0 E7-FE do nothing", {0xC0, 0xE7, 0xFE, 0x01}, nullptr,
         [](const SoundTrack& t, const SoundDriver& d, const Writes&) {
             EXPECT_EQ(t.place, kEvents + 4);
             EXPECT_EQ(d.cycle_accumulator, 3 * 250u + 250 + 400 + 720);
         }},
        {"a delta of several bytes keeps 23 bits", {0x7F, 0x7F, 0x7F, 0x7F, 0xFF}, nullptr,
         [](const SoundTrack& t, const SoundDriver&, const Writes&) {
             EXPECT_EQ(t.time, 0x7FFFFF00u);
             EXPECT_EQ(t.place, kEvents + 4);
         }},
        {"a note turns its portamento towards the new note; after a tie no key-on",
         {0x90, 0x3C, 0x00, 0x01},
         [](SoundTrack& t, SoundDriver&) {
             t.portamento_step = 0x0010;
             t.target_pitch = 0x4000;
             t.flags = 0x10;
         },
         [](const SoundTrack& t, const SoundDriver&, const Writes& w) {
             EXPECT_TRUE(w.empty());
             EXPECT_EQ(t.portamento_step, -0x10);
             EXPECT_EQ(t.portamento_state, 0xFF);
             EXPECT_EQ(t.current_pitch, 0x3FF0);  // one step of the slide already made
             EXPECT_EQ(t.target_pitch, 0x3C00);
             EXPECT_EQ(t.flags & 0x10, 0);
         }},
    };
    for (const EventCase& c : cases) {
        RunEvents(p, c);
        if (HasFailure()) {
            ADD_FAILURE() << c.what;
            return;
        }
    }
}

// Reading that never meets a delta time ends the track after 100,000 events; a gate length
// running into the end of the program ends there, and the track with it.
TEST(SoundDriverSequencer, EndlessEventDataEndsTheTrack) {
    SoundProgramFixture endless = SequencerProgram();
    endless.Bytes(kEvents, {0xCE, 0xFF, 0xFD});  // jumps to itself
    SoundProgramFixture cut = SequencerProgram();
    cut.Bytes(0x7FFB, {0x90, 0x3C, 0x81, 0x82, 0x83});  // gate bytes all with bit 7 up to the last one
    const struct {
        const char* what;
        const SoundProgramFixture& program;
        uint32_t place;
        uint32_t cost;  // before the key-off at the end
    } cases[] = {
        {"jump to itself", endless, kEvents, SoundDriver::kMaxEventsPerStep * 250},
        {"gate past the end", cut, 0x7FFB, 700 + 2281},
    };
    for (const auto& c : cases) {
        RecordingDriver d{c.program};
        d.Start();
        d->voice = 1;
        d->music = true;
        SoundTrack& t = d->state.music[1];
        t.state = 0xFF;
        t.place = c.place;
        t.volume_index = 0x60;
        t.channel_volume = 0x0100;
        t.flags = 0x10;  // no key-on
        d->ReadEvents(t);
        EXPECT_EQ(t.state, 0) << c.what;
        Writes w = d.Take();
        ASSERT_EQ(w.size(), 4u) << c.what;
        EXPECT_EQ(w[0], Wrote(0xBA + 1, 0, c.cost + 200)) << c.what;
    }
}

// A single note of a bare sample: set up, keyed on and written at its first step, silent
// until its time runs out, then keyed off.
TEST(SoundDriverSequencer, ASingleNoteCountsDownItsSteps) {
    RecordingDriver d{SequencerProgram()};
    d.Start();
    d.Queue(SoundCommandBytes(3));
    d->TakeCommand();
    SoundTrack& note = d->state.effect[2];
    EXPECT_EQ(note.time, 3u);
    EXPECT_EQ(note.current_pitch, 0x4300);
    d.Take();
    d->StepSequencer();
    Writes first = d.Take();
    ASSERT_EQ(first.size(), 6u + 5 + 2);
    EXPECT_EQ(first[11].reg, 0x16);  // volume, then the rate of note 67
    EXPECT_EQ(first[12], Wrote(0x12, 0x17F9, 780 + 100));
    EXPECT_EQ(note.envelope, 5);
    for (int step = 0; step < 2; ++step) {
        d->StepSequencer();
        EXPECT_TRUE(d.Take().empty());
    }
    d->StepSequencer();
    EXPECT_EQ(d.Take().size(), 4u);
    EXPECT_EQ(note.state, 0);
}

}  // namespace
