/*
 * Tests how the sound driver takes commands from its ring: a song number picks a song-table entry
 * whose kind decides whether music, an effect, a single note or a sampled sound starts, and a
 * first byte of 0xFF makes a control command whose sub-command stops sounds, fades or shifts tempo
 * and pitch. Each test starts a RecordingDriver over CommandProgram, queues 16-byte commands,
 * calls TakeCommand and inspects the state and the recorded chip writes. Further tests trace the
 * fades' arithmetic per sequencer step and the command log switched on by an environment variable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

using Writes = std::vector<ChipWrite>;
using Table = SoundProgramFixture::Table;

constexpr uint32_t kMusic = 0x5000, kEffect = 0x5100, kNote = 0x5200, kAdpcm = 0x5300, kSlot3 = 0x5400;

// Seven songs: music, an effect of priority 5 on voice 2, a single note on voice 3, a sampled
// sound on slot 1, an empty entry, a sampled sound for a slot that does not exist, and an
// address past the end of the program.
SoundProgramFixture CommandProgram() {
    SoundProgramFixture p;
    p.SongTable(0, 0, {kMusic, kEffect, kNote, kAdpcm, 0, kSlot3, 0x7FFFFF});
    p.Bytes(kMusic, {0x00, 0x00, 0x21});
    p.Bytes(kMusic + 0x21, {0x10, 0xFF});
    p.Bytes(kEffect, {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21});
    p.Bytes(kEffect + 0x21, {0x10, 0xFF});
    p.Bytes(kNote, {0x83, 0x04, 0x00, 0x10, 0x00, 0x08, 0x20, 0x00, 0x01, 0x3C, 0x00});
    p.AdpcmSample(2, 1, 0x1000, 0x1100);
    p.AdpcmSound(kAdpcm, 1, 0x02, 0x20, 2);
    p.AdpcmSound(kSlot3, 3, 0x02, 0x20, 2);
    p.TableWord(Table::kSustainLevels, 0x21, 0xABCD);  // fade target of byte 2 = 0x42 or 0x43
    return p;
}

// What a command left playing, in a few words.
std::string Playing(const SoundDriver& d) {
    // Lists running music voices, effect voices with their state value and slots with bytes still
    // left, voices before slots, each followed by a space.
    std::string text;
    for (int v = 0; v < 16; ++v) {
        if (d.state.music[v].state != 0) text += "music" + std::to_string(v) + " ";
        if (d.state.effect[v].state != 0)
            text += "effect" + std::to_string(v) + "/" + std::to_string(d.state.effect[v].state) + " ";
    }
    for (int n = 0; n < 3; ++n)
        if (d.state.adpcm[n].left != 0) text += "slot" + std::to_string(n) + " ";
    return text;
}

// Numbers wrap by the song count, so 7 and 8 start entries 0 and 1; all-zero entry 4 starts
// nothing and leaves last_start at 0, while entries 5 and 6 record their address yet start
// nothing.
TEST(SoundDriverCommands, TheNumberPicksASongTableEntryAndItsKindWhatStarts) {
    const struct {
        uint16_t number;
        std::string playing;
        uint32_t last_start;
    } cases[] = {
        {0, "music0 ", kMusic},
        {7, "music0 ", kMusic},  // the song count wraps round to entry 0
        {1, "effect2/255 ", kEffect},
        {8, "effect2/255 ", kEffect},
        {2, "effect3/1 ", kNote},
        {3, "slot1 ", kAdpcm},
        {4, "", 0},  // an all-zero entry is ignored
        {5, "", kSlot3},
        {6, "", 0x7FFFFF},  // its kind byte reads 0xFF
    };
    for (const auto& c : cases) {
        RecordingDriver d{CommandProgram()};
        d.Start();
        d.Queue(SoundCommandBytes(c.number));
        d->TakeCommand();
        EXPECT_EQ(Playing(*d.driver), c.playing) << c.number;
        EXPECT_EQ(d->state.last_start, c.last_start) << c.number;
        EXPECT_EQ(d->state.ring_read, 16) << c.number;
    }

    RecordingDriver empty{CommandProgram()};
    empty.Start();
    // With no songs nothing starts, yet the command is still taken: the accumulator reaches the
    // same 700 a taken command leaves elsewhere.
    empty->state.song_count = 0;
    empty.Queue(SoundCommandBytes(0));
    empty->TakeCommand();
    EXPECT_EQ(Playing(*empty.driver), "");
    EXPECT_EQ(empty->cycle_accumulator, 700u);
}

// With the write index back at the read index TakeCommand finds no command: nothing starts and the
// accumulator stays 0, against 700 after one taken command.
TEST(SoundDriverCommands, SixteenUnreadCommandsLeaveTheRingEmpty) {
    RecordingDriver d{CommandProgram()};
    d.Start();
    for (int k = 0; k < 16; ++k) d.Queue(SoundCommandBytes(0));  // the 16th catches up with the read index
    d->TakeCommand();
    EXPECT_EQ(Playing(*d.driver), "");
    EXPECT_EQ(d->cycle_accumulator, 0u);
}

// Control commands start with 0xFF; byte 1 picks the sub-command and bytes 2 to 4 are its
// arguments.
std::array<uint8_t, 16> Control(uint8_t sub, uint8_t b2 = 0, uint8_t b3 = 0, uint8_t b4 = 0) {
    std::array<uint8_t, 16> command{};
    command[0] = 0xFF;
    command[1] = sub;
    command[2] = b2;
    command[3] = b3;
    command[4] = b4;
    return command;
}

// The writes that key off voice v: 0xBA + v and register 8v + 6 cleared, then 8v + 2 written 0 and
// then 0x1000; only the first write's delay depends on what came before.
Writes KeyOffWrites(uint8_t v, uint32_t first_delay = 200) {
    return {Wrote(uint8_t(0xBA + v), 0, first_delay), Wrote(uint8_t(8 * v + 6), 0, 100),
            Wrote(uint8_t(8 * v + 2), 0, 100), Wrote(uint8_t(8 * v + 2), 0x1000, 100)};
}

Writes Join(std::initializer_list<Writes> parts) {
    Writes all;
    for (const Writes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Voice 1 has an effect over its music, voice 4 music only, voice 5 an effect only; slot 0 sounds.
void Busy(SoundDriver& d) {
    d.state.effect[1].state = 0xFF;
    d.state.effect[1].priority = 9;
    d.state.music[1].state = 0xFF;
    d.state.music[4].state = 0xFF;
    d.state.effect[5].state = 1;
    d.state.effect[5].priority = 3;
    d.state.adpcm[0].left = 100;
    d.state.adpcm[0].priority = 4;
}

// Each case runs one control command on the Busy state and checks what is left playing and what
// was written; the loop stops at the first failing case so the report names it.
TEST(SoundDriverCommands, ControlSubCommands) {
    const Writes silence_slot0{Wrote(0xCD, 0, 100), Wrote(0xD6, 1, 100)};
    const struct {
        const char* what;
        std::array<uint8_t, 16> command;
        std::function<void(RecordingDriver&, const Writes&)> check;
    } cases[] = {
        {"0 stops everything", Control(0),
         [&](RecordingDriver& d, const Writes& w) {
             EXPECT_EQ(Playing(*d.driver), "");
             EXPECT_EQ(d->state.effect[1].priority + d->state.effect[5].priority + d->state.adpcm[0].priority, 0);
             EXPECT_EQ(d->state.fade_a_direction, 0);
             // Effect voices 1 and 5 are keyed off first, then music voices 1 and 4, and slot 0 is
             // silenced last.
             EXPECT_EQ(w, Join({KeyOffWrites(1, 900), KeyOffWrites(5), KeyOffWrites(1), KeyOffWrites(4),
                                silence_slot0}));
         }},
        {"1 ends every effect", Control(1),
         [](RecordingDriver& d, const Writes&) { EXPECT_EQ(Playing(*d.driver), "music1 music4 slot0 "); }},
        {"2 ends the effect on one voice", Control(2, 0, 0, 5),
         [](RecordingDriver& d, const Writes& w) {
             EXPECT_EQ(Playing(*d.driver), "music1 effect1/255 music4 slot0 ");
             EXPECT_EQ(w, KeyOffWrites(5, 900));
         }},
        {"2 with a voice past 15", Control(2, 0, 0, 21),
         [](RecordingDriver&, const Writes& w) { EXPECT_TRUE(w.empty()); }},
        {"3 stops the sampled sounds", Control(3),
         [&](RecordingDriver& d, const Writes& w) {
             EXPECT_EQ(Playing(*d.driver), "music1 effect1/255 music4 effect5/1 ");
             EXPECT_EQ(w, (Writes{Wrote(0xCD, 0, 800), Wrote(0xD6, 1, 100)}));
         }},
        {"4 stops one slot", Control(4, 0, 0, 0),
         [](RecordingDriver& d, const Writes&) {
             EXPECT_EQ(d->state.adpcm[0].left + d->state.adpcm[0].priority, 0);
         }},
        {"4 with a slot past 2", Control(4, 0, 0, 3),
         [](RecordingDriver&, const Writes& w) { EXPECT_TRUE(w.empty()); }},
        {"5 stops the music, keying off only voices no effect holds", Control(5),
         [](RecordingDriver& d, const Writes& w) {
             EXPECT_EQ(Playing(*d.driver), "effect1/255 effect5/1 slot0 ");
             EXPECT_EQ(w, KeyOffWrites(4, 900));
         }},
        {"6 fades the music in from silence", Control(6, 0x42, 0x01, 0x20),
         [](RecordingDriver& d, const Writes&) {
             const SoundDriverState& s = d->state;
             EXPECT_EQ(s.fade_b_direction, 1);
             EXPECT_EQ(s.fade_b_level, 0);
             EXPECT_EQ(s.fade_b_step, 0x0120);
             // The step is bytes 3 and 4 high byte first, 0x01 and 0x20 giving 0x0120; the target
             // is sustain entry 0x21, byte 2 shifted right once, so 0x42 and 0x43 both reach it.
             EXPECT_EQ(s.fade_b_target, 0xABCD);
         }},
        {"7 fades the music out from full", Control(7, 0x43, 0x01, 0x20),
         [](RecordingDriver& d, const Writes&) {
             const SoundDriverState& s = d->state;
             EXPECT_EQ(s.fade_b_direction, 0xFF);
             EXPECT_EQ(s.fade_b_level, 0xFFFF);
             // Fading out starts at 0xFFFF with the step negated: 0x10000 - 0x0120 = 0xFEE0.
             EXPECT_EQ(s.fade_b_step, 0xFEE0);
             EXPECT_EQ(s.fade_b_target, 0xABCD);
         }},
        {"8 slows the tempo", Control(8, 0, 0xFF, 0x81),
         [](RecordingDriver& d, const Writes&) {
             // 0x81 × 873 = 112617, and 112617 >> 8 = 439, so the tempo offset is -439.
             EXPECT_EQ(d->state.tempo_offset, -((0x81 * 873) >> 8));
             EXPECT_EQ(d->cycle_accumulator, 700u + 2 * 17 + 660);
             // Byte 3 of the command in the ring is raised by one, here wrapping 0xFF to 0x00;
             // sub-command 9 below raises it likewise from 0x00 to 0x01.
             EXPECT_EQ(d->state.ring[3], 0x00);  // 0xFF + 1
         }},
        {"9 raises the pitch", Control(9, 0, 0x00, 0x03),
         [](RecordingDriver& d, const Writes&) {
             EXPECT_EQ(d->state.pitch_offset, 48);
             EXPECT_EQ(d->state.ring[3], 0x01);
         }},
        {"12 fades everything in", Control(12, 0, 0x02, 0x00),
         [](RecordingDriver& d, const Writes&) {
             EXPECT_EQ(d->state.fade_a_direction, 1);
             EXPECT_EQ(d->state.fade_a_level, 0);
             EXPECT_EQ(d->state.fade_a_step, 0x0200);
         }},
        {"13 fades everything out", Control(13, 0, 0x02, 0x00),
         [](RecordingDriver& d, const Writes&) {
             // As with fade B, fading out starts at 0xFFFF with the step negated, 0x10000 - 0x0200
             // = 0xFE00.
             EXPECT_EQ(d->state.fade_a_direction, 0xFF);
             EXPECT_EQ(d->state.fade_a_level, 0xFFFF);
             EXPECT_EQ(d->state.fade_a_step, 0xFE00);
         }},
    };
    for (const auto& c : cases) {
        RecordingDriver d{CommandProgram()};
        d.Start();
        Busy(*d.driver);
        d.Queue(c.command);
        d->TakeCommand();
        c.check(d, d.Take());
        if (HasFailure()) {
            ADD_FAILURE() << c.what;
            return;
        }
    }

    for (uint8_t sub : {10, 11, 14, 0xFF}) {  // nothing at all
        RecordingDriver d{CommandProgram()};
        d.Start();
        Busy(*d.driver);
        d.Queue(Control(sub, 1, 2, 3));
        uint8_t before[SoundDriverState::kBytes], after[SoundDriverState::kBytes];
        d->state.Encode(before);
        d->TakeCommand();
        // Taking the command may move only the read index, so it is put back to 0 before comparing
        // the encoded state.
        d->state.ring_read = 0;
        d->state.Encode(after);
        EXPECT_TRUE(std::equal(before, before + sizeof(before), after)) << int(sub);
        EXPECT_TRUE(d.Take().empty()) << int(sub);
    }
}

// Fades: in (A) runs up until it passes the top and then switches itself off; out (A) stays on
// at silence; B stops at its target and switches off only at 0xFFFE.
TEST(SoundDriverCommands, FadesStepOncePerSequencerStep) {
    // Traces both fades by hand: fade A 0xF000 + 0x0800 = 0xF800, while fade B 0x1000 - 0x0800 =
    // 0x0800 falls below its 0x0900 target.
    RecordingDriver d{CommandProgram()};
    d.Start();
    SoundDriverState& s = d->state;
    s.fade_a_direction = 1;
    s.fade_a_level = 0xF000;
    s.fade_a_step = 0x0800;
    s.fade_b_direction = 0xFF;
    s.fade_b_level = 0x1000;
    s.fade_b_step = 0xF800;  // -0x800
    s.fade_b_target = 0x0900;
    d->StepSequencer();
    EXPECT_EQ(s.fade_a_level, 0xF800);
    EXPECT_EQ(s.fade_b_level, 0x0900);  // 0x0800 is below the target: held at it
    EXPECT_EQ(s.fade_b_direction, 0xFF);
    // A second step would take fade A to 0x10000, so it switches off and its level reads 0.
    d->StepSequencer();
    EXPECT_EQ(s.fade_a_direction, 0);
    EXPECT_EQ(s.fade_a_level, 0);
    EXPECT_EQ(s.fade_b_level, 0x0900);

    s.fade_a_direction = 0xFF;
    s.fade_a_level = 0x0300;
    s.fade_a_step = 0xFE00;
    s.fade_b_direction = 1;
    s.fade_b_level = 0xF000;
    s.fade_b_step = 0x2000;
    s.fade_b_target = 0xFFFE;
    // Fade A 0x0300 - 0x0200 = 0x0100; fade B 0xF000 + 0x2000 passes 0xFFFF, so it lands on its
    // 0xFFFE target and stops.
    d->StepSequencer();
    EXPECT_EQ(s.fade_a_level, 0x0100);
    EXPECT_EQ(s.fade_b_level, 0xFFFE);  // past the top: reached
    EXPECT_EQ(s.fade_b_direction, 0);
    d->StepSequencer();
    EXPECT_EQ(s.fade_a_level, 0);
    EXPECT_EQ(s.fade_a_direction, 0xFF);
}

// Logging is on while KORVEX_SOUND_COMMANDS is set, even to an empty string; each taken command
// logs its first 13 bytes in hex.
TEST(SoundDriverCommands, CommandLogShowsThirteenBytesBeforeTheCommandActs) {
    RecordingDriver d{CommandProgram()};
    d.Start();
    std::array<uint8_t, 16> command{};
    for (uint8_t k = 0; k < 16; ++k) command[k] = uint8_t(0xA0 + k);
    d.Queue(command);
    d.Queue(Control(8, 0x11, 0x22, 0x33));
    setenv("KORVEX_SOUND_COMMANDS", "", 1);
    testing::internal::CaptureStderr();
    d->TakeCommand();
    d->TakeCommand();
    std::string log = testing::internal::GetCapturedStderr();
    unsetenv("KORVEX_SOUND_COMMANDS");
    // The second line shows byte 3 as 0x22 though sub-command 8 then raises it to 0x23 in the
    // ring, so each line is written before its command acts.
    EXPECT_EQ(log,
              "sound command A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC\n"
              "sound command FF 08 11 22 33 00 00 00 00 00 00 00 00\n");
    EXPECT_EQ(d->state.ring[16 + 3], 0x23);

    // With the variable unset, the next command logs nothing.
    d.Queue(SoundCommandBytes(0));
    testing::internal::CaptureStderr();
    d->TakeCommand();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
