/*
 * Tests the sound driver's three sampled-sound slots: what StartAdpcm stores and writes, how the
 * volume comes from a table entry and the global attenuation, when a busy slot is kept, and what
 * each StepAdpcm writes for fixed and moving pans, repeats, fades and the kind-7 copy, and what
 * StopAdpcm does. RecordingDriver runs a driver over a fixture program and records chip writes as
 * register, value and a cycle delay since the previous write; Take returns those recorded since
 * the last Take.
 */
#include <gtest/gtest.h>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

using Table = SoundProgramFixture::Table;
using Writes = std::vector<ChipWrite>;

constexpr uint32_t kSound = SoundProgramFixture::kData;  // kind byte; the driver's data starts after it
constexpr uint32_t kRepeating = kSound + 8;
constexpr uint32_t kLoud = kSound + 16;
constexpr uint32_t kAttenuated = kSound + 24;

// Sample 2 is 100 bytes long; volume entry 3 with no attenuation gives volume 0x2000.
SoundProgramFixture AdpcmProgram() {
    SoundProgramFixture p;
    // Sample 2 is in bank 7 from 0x1000 to 0x1064, so it is 0x64 = 100 bytes.
    p.AdpcmSample(2, 7, 0x1000, 0x1064);
    p.TableWord(Table::kVolumeEntries, 3, 0x0800);
    p.TableWord(Table::kVolumeEntries, 4, 0x2000);
    p.TableWord(Table::kLevels, 0x40, 0x0100);  // (2 * attenuation 0 - 128) & 0xFF = 0x80: entry 0x40
    p.TableWord(Table::kLevels, 0x00, 0x0080);  // attenuation 0x40: entry 0
    // The sounds' records name slot 1, a priority byte, a volume entry and sample 2; kRepeating
    // differs from kSound only by 0x85 in the priority byte, which the repeat test shows makes it
    // restart.
    p.AdpcmSound(kSound, 1, 5, 3, 2);
    p.AdpcmSound(kRepeating, 1, 0x85, 3, 2);
    p.AdpcmSound(kLoud, 1, 5, 4, 2);
    p.AdpcmSound(kAttenuated, 1, 5, 3, 2);
    return p;
}

TEST(SoundDriverAdpcm, StartFillsTheSlotAndSilencesItsChannel) {
    RecordingDriver d{AdpcmProgram()};
    d->StartAdpcm(1, kSound + 1, SoundCommandBytes(0x10, 0, 8));
    const AdpcmSlot& s = d->state.adpcm[1];
    // 0xFF in starting leaves the start registers to the next StepAdpcm, which writes them as
    // StartWrites lists; the start itself sends only the silencing pair.
    EXPECT_EQ(s.starting, 0xFF);
    EXPECT_EQ(s.repeats, 0);
    EXPECT_EQ(s.priority, 5);
    EXPECT_EQ(s.left, 100);
    EXPECT_EQ(s.length, 100);
    EXPECT_EQ(s.volume, 0x2000);
    EXPECT_EQ(s.bank, 7);
    EXPECT_EQ(s.start, 0x1000);
    EXPECT_EQ(s.end, 0x1064);
    EXPECT_EQ(s.pan.mode, 0xFF);
    EXPECT_EQ(s.pan.at, 0x0800);
    EXPECT_EQ(d->last_priority, 5);
    // The volume's multiplication: 17 for the one bit of 0x0800, and 660.
    EXPECT_EQ(d.Take(), (Writes{Wrote(0xD1, 0, 777), Wrote(0xD7, 1, 100)}));
}

// kLoud uses entry 4 and comes out at 0x7FF4, just below the sign bit; attenuation 0x40 picks
// level entry 0, 0x0080 rather than 0x0100, giving half of entry 3's 0x2000.
TEST(SoundDriverAdpcm, VolumeFromEntryAndGlobalAttenuation) {
    struct Case {
        const char* what;
        uint32_t sound;
        uint8_t global_attenuation;
        uint16_t volume;
    } cases[] = {
        {"entry 3", kSound, 0, 0x2000},
        {"bit 13 of the product: held below the sign bit", kLoud, 0, 0x7FF4},
        {"attenuated", kAttenuated, 0x40, 0x1000},
    };
    for (const Case& c : cases) {
        RecordingDriver d{AdpcmProgram()};
        d->state.global_attenuation = c.global_attenuation;
        d->StartAdpcm(1, c.sound + 1, SoundCommandBytes(0x10));
        EXPECT_EQ(d->state.adpcm[1].volume, c.volume) << c.what;
    }
}

// A slot that looks busy: only the priority and the remaining and total lengths are set.
AdpcmSlot Busy(uint8_t priority, uint16_t left) {
    AdpcmSlot slot;
    slot.priority = priority;
    slot.left = slot.length = left;
    return slot;
}

// A start takes slot 1 when the playing priority is at most the new sound's 5 and leaves a
// priority-6 sound alone; slots 3 and 0xFF do not exist, so nothing is written.
TEST(SoundDriverAdpcm, HigherPriorityPlayingKeepsTheSlot) {
    struct Case {
        uint8_t slot, playing_priority;
        bool started;
    } cases[] = {{1, 4, true}, {1, 5, true}, {1, 6, false}, {3, 0, false}, {0xFF, 0, false}};
    for (const Case& c : cases) {
        RecordingDriver d{AdpcmProgram()};
        if (c.slot < 3) d->state.adpcm[c.slot] = Busy(c.playing_priority, 0x300);
        d->StartAdpcm(c.slot, kSound + 1, SoundCommandBytes(0x10));
        EXPECT_EQ(d.writes.size(), c.started ? 2u : 0u) << int(c.slot) << " " << int(c.playing_priority);
        if (c.slot < 3) {
            EXPECT_EQ(d->state.adpcm[c.slot].left, c.started ? 100 : 0x300);
            EXPECT_EQ(d->state.adpcm[c.slot].starting, c.started ? 0xFF : 0);
        }
    }
}

// The writes of each step of slot 1 after a start with the given pan request.
std::vector<Writes> Steps(uint32_t sound, int steps, std::array<uint8_t, 16> command) {
    RecordingDriver d{AdpcmProgram()};
    // With stereo on, the steps also write slot 1's pan register 0x91.
    d->state.stereo = 1;
    d->StartAdpcm(1, sound + 1, command);
    d.Take();
    std::vector<Writes> out;
    for (int k = 0; k < steps; ++k) {
        d->StepAdpcm(1);
        out.push_back(d.Take());
    }
    return out;
}

// Start registers of channel 1; the first write carries the steps' 350 cycles each since the last write.
Writes StartWrites(uint32_t first_delay) {
    return {Wrote(0xCE, 0x1000, first_delay), Wrote(0xCF, 0x1064, 100), Wrote(0xD0, 0x8007, 100),
            Wrote(0xD1, 0x2000, 100), Wrote(0xD7, 1, 100)};
}

Writes Then(Writes writes, std::initializer_list<ChipWrite> more) {
    writes.insert(writes.end(), more);
    return writes;
}

// The third step runs the 100-byte sound out and sends the silencing pair.
TEST(SoundDriverAdpcm, LengthHundredEndsOnItsThirdStep) {
    EXPECT_EQ(Steps(kSound, 3, SoundCommandBytes(0x10, 0, 8)),
              (std::vector<Writes>{Then(StartWrites(450), {Wrote(0x91, 0x118, 100)}),
                                   {},  // 36 left; a fixed pan is not written again
                                   {Wrote(0xD1, 0, 800), Wrote(0xD7, 1, 100)}}));
}

// A pan mode of 1 with speed 0x100 moves the pan one unit per step, 0x118 to 0x119, and writes it
// each time.
TEST(SoundDriverAdpcm, MovingPanIsWrittenEveryStep) {
    EXPECT_EQ(Steps(kSound, 2, SoundCommandBytes(0x10, 1, 8, 0, 0x100)),
              (std::vector<Writes>{Then(StartWrites(450), {Wrote(0x91, 0x118, 100)}), {Wrote(0x91, 0x119, 450)}}));
}

// On the step where a plain sound would be silenced, this one is started again with the full start
// writes, and again two steps later.
TEST(SoundDriverAdpcm, RepeatingSoundStartsAgainWhenItRunsOut) {
    std::vector<Writes> steps = Steps(kRepeating, 5, SoundCommandBytes(0x10, 0, 8));
    EXPECT_EQ(steps[2], StartWrites(800));
    EXPECT_EQ(steps[3], Writes{});
    EXPECT_EQ(steps[4], StartWrites(800));
}

// Fade A at level 0x8000 halves the volume written at start, 0x2000 to 0x1000.
TEST(SoundDriverAdpcm, FadeAScalesTheStartVolume) {
    RecordingDriver d{AdpcmProgram()};
    d->StartAdpcm(1, kSound + 1, SoundCommandBytes(0x10));
    d.Take();
    d->state.fade_a_direction = 0xFF;
    d->state.fade_a_level = 0x8000;
    d->StepAdpcm(1);
    Writes writes = d.Take();
    ASSERT_GE(writes.size(), 4u);
    EXPECT_EQ(writes[3], Wrote(0xD1, 0x1000, 777));
}

// Kind 7 on slot 2 fills slot 0 with a delayed copy only when slot 0's priority is not above the
// sound's 5, so priority 6 leaves it empty.
TEST(SoundDriverAdpcm, KindSevenCopiesTheSoundToTheNextSlotAfterADelay) {
    for (uint8_t next_priority : {5, 6}) {
        RecordingDriver d{AdpcmProgram()};
        d->state.stereo = 1;
        d->state.adpcm[0].priority = next_priority;
        d->StartAdpcm(2, kSound + 1, SoundCommandBytes(0x10, 7, 10, 4, 0x80));
        d.Take();
        const AdpcmSlot& copy = d->state.adpcm[0];
        if (next_priority == 6) {
            EXPECT_EQ(copy.left, 0);
            continue;
        }
        EXPECT_EQ(copy.left, 100);
        EXPECT_EQ(copy.delay, 4);
        EXPECT_EQ(copy.pan.target, 6);
        EXPECT_EQ(copy.pan.speed, -0x80);
        EXPECT_EQ(d->state.adpcm[2].delay, 0);
        std::vector<Writes> steps;
        for (int k = 0; k < 5; ++k) {
            d->StepAdpcm(0);
            steps.push_back(d.Take());
        }
        // Slot 0 stays quiet for three steps, is silenced on the fourth and starts on the fifth
        // through its own registers 0xCA to 0xCD and pan register 0x90.
        EXPECT_EQ(steps, (std::vector<Writes>{{},
                                              {},
                                              {},
                                              {Wrote(0xCD, 0, 1500), Wrote(0xD6, 1, 100)},
                                              {Wrote(0xCA, 0x1000, 450), Wrote(0xCB, 0x1064, 100),
                                               Wrote(0xCC, 0x8007, 100), Wrote(0xCD, 0x2000, 100),
                                               Wrote(0xD6, 1, 100), Wrote(0x90, 0x11A, 100)}}));
    }
}

// Only slots with bytes left get a silencing pair, slot 0 on 0xCD and 0xD6 and slot 2 on 0xD5 and
// 0xD8; empty slot 1 gets none, yet all three end zeroed.
TEST(SoundDriverAdpcm, StopSilencesBusySlotsAndFreesAll) {
    RecordingDriver d{AdpcmProgram()};
    d->state.adpcm[0] = Busy(3, 10);
    d->state.adpcm[1] = Busy(4, 0);
    d->state.adpcm[2] = Busy(9, 64);
    d->StopAdpcm();
    EXPECT_EQ(d.Take(), (Writes{Wrote(0xCD, 0, 100), Wrote(0xD6, 1, 100), Wrote(0xD5, 0, 100), Wrote(0xD8, 1, 100)}));
    for (const AdpcmSlot& s : d->state.adpcm) {
        EXPECT_EQ(s.priority, 0);
        EXPECT_EQ(s.left, 0);
    }
}

}  // namespace
