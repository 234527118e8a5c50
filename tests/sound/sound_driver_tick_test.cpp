#include <gtest/gtest.h>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

using Writes = std::vector<ChipWrite>;

constexpr uint32_t kMusic = SoundProgramFixture::kData;

// Key-off of every voice, the three ADPCM channels silenced and the echo length: the end of
// every start-up after the program's own register list.
Writes StartupTail() {
    Writes w;
    for (uint8_t v = 0; v < 16; ++v) {
        w.push_back(Wrote(uint8_t(0xBA + v), 0, 200));
        w.push_back(Wrote(uint8_t(8 * v + 6), 0, 100));
        w.push_back(Wrote(uint8_t(8 * v + 2), 0, 100));
        w.push_back(Wrote(uint8_t(8 * v + 2), 0x1000, 100));
    }
    for (uint8_t n = 0; n < 3; ++n) {
        w.push_back(Wrote(uint8_t(0xCD + 4 * n), 0, 100));
        w.push_back(Wrote(uint8_t(0xD6 + n), 1, 100));
    }
    w.push_back(Wrote(0xD9, 1370, 100));
    return w;
}

// One music track on voice 0 that sets its pan and waits: every step it starts writes something.
SoundProgramFixture MusicProgram() {
    SoundProgramFixture p;
    p.StartupWrites({{0x93, 0x1234}, {0xE3, 0x0288}, {0x40, 7}});
    p.SongTable(3, 4, {kMusic, 0});
    p.Bytes(kMusic, {0x00, 0x00, 0x21});
    p.Bytes(kMusic + 0x21, {0xC7, 0x7F, 0x10, 0xFF});
    return p;
}

TEST(SoundDriverTick, StartUpComesAtTheEighthTickThenTwoTicksAreSkipped) {
    RecordingDriver d{MusicProgram()};
    d.shared_ram[0xFFD] = 0x88;
    d.Post(SoundCommandBytes(0));  // copied and marked taken, then lost with the ring at start-up
    d->Tick();
    EXPECT_EQ(d.shared_ram[0x00F], 0xFF);
    EXPECT_EQ(d->state.ring_write, 16);
    for (int tick = 2; tick <= 7; ++tick) d->Tick();
    EXPECT_TRUE(d.Take().empty());
    EXPECT_EQ(d->state.start_countdown, 1);

    d->Tick();
    Writes expected{Wrote(0x93, 0x1234, 100), Wrote(0xE3, 0x0288, 100)};  // the list ends at 0xE3
    for (const ChipWrite& w : StartupTail()) expected.push_back(w);
    EXPECT_EQ(d.Take(), expected);
    const SoundDriverState& s = d->state;
    EXPECT_EQ(s.song_count, 2);
    EXPECT_EQ(s.music_attenuation, 3);
    EXPECT_EQ(s.global_attenuation, 4);
    EXPECT_EQ(s.song_table, SoundProgramFixture::kSongTable + 5);
    EXPECT_EQ(s.echo_length, 1370);
    EXPECT_EQ(s.ring_write, 0);
    EXPECT_EQ(s.start_countdown, 0);

    d->Tick();
    d->Tick();
    EXPECT_EQ(s.tick_count, 0);
    d->Tick();
    EXPECT_EQ(s.tick_count, 1);
    EXPECT_EQ(s.started, 0);  // the ready mark is still 0x77
    EXPECT_TRUE(d.Take().empty());
}

// Without its 0xE3 the register list stops where the values begin: twelve writes.
TEST(SoundDriverTick, StartUpListWithoutTheResetRequestIsBounded) {
    SoundProgramFixture p;
    for (uint32_t k = 0; k < 12; ++k) p.Byte(0xD5 + k, uint8_t(0x40 + k));
    p.Bytes(0xE1, {0xE3, 0xE3, 0xE3, 0xE3});  // value bytes that would read as 0xE3 one past the list
    RecordingDriver d{p};
    for (int tick = 0; tick < 8; ++tick) d->Tick();
    Writes w = d.Take();
    ASSERT_EQ(w.size(), 12 + StartupTail().size());
    for (uint8_t k = 0; k < 12; ++k) EXPECT_EQ(w[k].reg, 0x40 + k);
    EXPECT_EQ(w[12], Wrote(0xBA, 0, 200));
}

TEST(SoundDriverTick, NothingIsPlayedBeforeTheReadyMarkThenTheOwedStepsRunInOneTick) {
    RecordingDriver d{MusicProgram()};
    EXPECT_EQ(d.shared_ram[0xFFF], 0x77);
    d.shared_ram[0xFFD] = 0x88;
    d.shared_ram[0xFFE] = 1;
    for (int tick = 0; tick < 10; ++tick) d->Tick();
    d.Take();
    d.Post(SoundCommandBytes(0));
    for (int tick = 0; tick < 40; ++tick) d->Tick();
    EXPECT_TRUE(d.Take().empty());
    const SoundDriverState& s = d->state;
    EXPECT_EQ(s.pending_commands, 20);
    EXPECT_EQ(s.pending_sequencer, 10);
    EXPECT_EQ(s.pending_adpcm, 10);
    EXPECT_EQ(s.ring_write, 16);
    EXPECT_EQ(s.stereo, 1);

    d.shared_ram[0xFFF] = 0xFF;
    d->Tick();  // tick 41, phase 1: one more command step owed
    EXPECT_EQ(s.started, 1);
    EXPECT_EQ(s.pending_commands + s.pending_sequencer + s.pending_adpcm, 0);
    EXPECT_EQ(s.ring_read, 16);
    Writes w = d.Take();
    ASSERT_EQ(w.size(), 17u);  // the music start's pan writes, then the first step's pan event
    EXPECT_EQ(w[0], Wrote(0x80, 0x120, 100 + 700 + 3200 + 150 + 450));
    EXPECT_EQ(w[16], Wrote(0x80, 0x130, 100 + 150 + 350 + 250 + 450));
}

// Following the Z80 program the driver only counts and starts up on its own ticks, takes
// commands and steps when told, and never writes to shared RAM.
TEST(SoundDriverTick, FollowingTheZ80) {
    RecordingDriver d{MusicProgram()};
    d->follow = 1;
    d.shared_ram[0xFFD] = 0x88;
    d.shared_ram[0xFFF] = 0x33;
    d.Post(SoundCommandBytes(0));
    d->FollowZ80(1);
    EXPECT_EQ(d->state.ring_read, 0);  // before start-up nothing is done
    for (int tick = 0; tick < 8; ++tick) d->Tick();
    EXPECT_EQ(d->state.start_countdown, 0);
    EXPECT_EQ(d->state.ring_write, 0);
    for (int tick = 0; tick < 20; ++tick) d->Tick();
    d.Take();
    EXPECT_EQ(d.shared_ram[0x00F], 0x00);
    EXPECT_EQ(d.shared_ram[0xFFF], 0x33);

    d->state.stereo = 1;  // the board's copy of the Z80 program's stereo byte
    d->NoteZ80Command();
    EXPECT_EQ(d->state.ring_write, 16);
    EXPECT_EQ(d.shared_ram[0x00F], 0x00);
    d->cycle_accumulator = 999;
    d->FollowZ80(1);
    EXPECT_EQ(d->state.music[0].state, 0xFF);
    EXPECT_EQ(d.Take()[0], Wrote(0x80, 0x120, 100 + 700 + 3200 + 150 + 450));
    d->FollowZ80(2);
    EXPECT_EQ(d.Take(), (Writes{Wrote(0x80, 0x130, 100 + 150 + 350 + 250 + 450)}));
    d->FollowZ80(7);
    d->FollowZ80(3);
    EXPECT_TRUE(d.Take().empty());
    EXPECT_EQ(d.shared_ram[0x005], 0x00);
}

}  // namespace
