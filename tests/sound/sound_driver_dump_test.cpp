/*
 * Fills a few ADPCM slots and one effect and one music track with distinctive values, then
 * captures what DumpState prints to standard error and compares it as one string. The dump lists
 * all three ADPCM slots, but only the effect and music tracks of the voice it is given, so the
 * filled neighbours on other voices must not appear.
 */
#include <gtest/gtest.h>

#include "common/sound_program_fixture.h"

using namespace korvex;

namespace {

TEST(SoundDriverDump, PrintsTheSlotsAndTheVoiceNumberedModulo16) {
    RecordingDriver d{SoundProgramFixture{}};
    SoundDriverState& s = d->state;
    // The stereo byte is printed at the end of both track lines as "stereo 01".
    s.stereo = 1;
    AdpcmSlot& slot = s.adpcm[2];
    slot.starting = 0xFF, slot.repeats = 0x80, slot.priority = 5, slot.left = 100, slot.length = 100;
    slot.volume = 0x7FF4, slot.bank = 7, slot.start = 0x1000, slot.end = 0x1064, slot.delay = 4;
    // A negative pan speed prints as its 16-bit two's complement: -0x80 shows as FF80, and a
    // target of 32 shows as 20.
    slot.pan = PanBlock{2, 0, 0x0A80, 0xE0, 32, -0x80, 0x40};
    SoundTrack& effect = s.effect[1];
    // The time prints as eight hex digits (FFFFFF00), the gate as 00000180, and the place as six
    // digits (012345).
    effect.state = 0xFF, effect.priority = 7, effect.time = 0xFFFFFF00, effect.gate = 0x180, effect.place = 0x12345;
    effect.flags = 0x25, effect.pan.mode = 0xFF, effect.pan.at = 0x1000, effect.delay = 4, effect.envelope = 3;
    effect.envelope_level = 0x8000, effect.volume = 0x3FFF;
    SoundTrack& music = s.music[1];
    music.state = 0x80, music.time = 0x300, music.place = 0x5001, music.flags = 0x01;
    music.pan = PanBlock{0, 0, 0x2000, 32, 0, -0x100, 0};
    music.envelope = 5;
    // Effect 0 and music 2 carry non-zero states so that dumping the wrong voice would show them.
    s.effect[0].state = 0x11;  // neighbours that must not show
    s.music[2].state = 0x22;

    testing::internal::CaptureStderr();
    // The voice is taken modulo 16: 17 mod 16 = 1, so effect 1 and music 1 are printed.
    d->DumpState(17);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text,
              "  driver ADPCM 0: starting 00 repeats 00 priority 00 left 0000 length 0000 volume 0000 bank 00 "
              "start 0000 end 0000 pan mode 00 at 0000 step 00 target 00 speed 0000 0000 delay 0\n"
              "  driver ADPCM 1: starting 00 repeats 00 priority 00 left 0000 length 0000 volume 0000 bank 00 "
              "start 0000 end 0000 pan mode 00 at 0000 step 00 target 00 speed 0000 0000 delay 0\n"
              "  driver ADPCM 2: starting FF repeats 80 priority 05 left 0064 length 0064 volume 7FF4 bank 07 "
              "start 1000 end 1064 pan mode 02 at 0A80 step E0 target 20 speed FF80 0040 delay 4\n"
              "  driver effect 1: state FF priority 07 time FFFFFF00 gate 00000180 place 012345 flags 25 "
              "pan mode FF at 1000 step 00 target 00 speed 0000 0000 delay 4 envelope 3 level 8000 volume 3FFF "
              "stereo 01\n"
              "  driver music 1: state 80 priority 00 time 00000300 gate 00000000 place 005001 flags 01 "
              "pan mode 00 at 2000 step 20 target 00 speed FF00 0000 delay 0 envelope 5 level 0000 volume 0000 "
              "stereo 01\n");
}

}  // namespace
