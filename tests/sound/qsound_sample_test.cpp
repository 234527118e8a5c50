/*
 * Tests the chip's sample path through the fixture helpers. Each case builds a fresh QSound over a
 * small ROM, runs SkipSilence, writes voice and global registers the way the driver does, then
 * calls Next for one stereo pair. It checks that pair or the chip's public fields: voices, the
 * delay fields, silent_left, reset_request, mode and echo_length. Cases loop under SCOPED_TRACE so
 * a failure names its case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qsound_fixture.h"
#include "sound/qsound_pan.h"

using korvex::QSound;
using namespace qsound_test;

namespace {

// A ROM of one repeated byte, for voices whose output must be a known constant.
std::vector<uint8_t> ConstantRom(uint8_t value) { return std::vector<uint8_t>(256, value); }

}  // namespace

// The chip is not rebuilt between rounds, so round 1 checks that a requested reset brings back the
// same silence and status that power-on gave.
TEST(QSoundSample, FourSilentPairsAfterPowerOnAndResetLeaveStatusAlone) {
    std::vector<uint8_t> rom = ConstantRom(0x40);
    QSound chip(rom.data(), rom.size());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "power-on" : "requested reset");
        StartVoice(chip, 0, 0x1000, 0x4000, 0x120);
        for (int i = 0; i < 4; ++i) {
            Pair pair = Next(chip);
            EXPECT_EQ(pair.left, 0);
            EXPECT_EQ(pair.right, 0);
            EXPECT_EQ(chip.Status(), 0);
        }
        // The voice was started before the silent pairs, so it would have moved at rate 0x1000 if
        // silence stepped voices.
        EXPECT_EQ(chip.voices[0].address, 0);  // voices do not step while silent
        Pair pair = Next(chip);
        EXPECT_GT(pair.left, 0);
        EXPECT_EQ(chip.Status(), 0x80);

        // Pairs are run until the request takes effect (silent_left turns nonzero), so the next
        // round starts inside the silence.
        WriteRegister(chip, 0xE3, QSound::kResetRequestMode0);
        while (chip.silent_left == 0) Next(chip);
    }
}

// Rate 0x1000 is one whole sample per call and phase keeps the fraction in 16 bits. For example,
// rate 0x0800 over 3 calls from 5 advances 1.5 samples, giving address 6 and phase 0x8000. The end
// test is signed and comes after stepping: from 8 with end 10 and loop 4, the steps go 9, then 10,
// and 10 reaching the end goes back to 6.
TEST(QSoundSample, VoiceStepsByRateAndLoopsAtEnd) {
    struct Case {
        const char* what;
        uint16_t address, phase, rate;
        int16_t end, loop;
        int calls;
        uint16_t want_address, want_phase;
    };
    const Case cases[] = {
        {"rate 0 stays", 5, 0, 0, 100, 0, 3, 5, 0},
        {"rate 0x1000 one sample a call", 5, 0, 0x1000, 100, 0, 3, 8, 0},
        {"half rate carries the fraction", 5, 0, 0x0800, 100, 0, 3, 6, 0x8000},
        {"phase low bits dropped", 0, 0x800F, 0, 100, 0, 1, 0, 0x8000},
        {"end goes back by loop", 8, 0, 0x1000, 10, 4, 2, 6, 0},
        {"end test on stepped position", 8, 0, 0x1000, 10, 4, 3, 7, 0},
        {"loop 0 runs past end", 9, 0, 0x1000, 10, 0, 3, 12, 0},
        {"held below 0x8000", 0x7FFF, 0, 0x1000, 0x7FFF, 0, 1, 0x7FFF, 0xFFF0},
        {"0xFFFF steps to 0", 0xFFFF, 0, 0x1000, 1, 0, 1, 0x0000, 0},
        {"negative end always loops", 0x0010, 0, 0x1000, -1, 4, 1, 0x000D, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No ROM is given, since only the position fields are checked, not the output.
        QSound chip(nullptr, 0);
        SkipSilence(chip);
        WriteVoice(chip, 4, 1, c.address);
        WriteVoice(chip, 4, 3, c.phase);
        WriteVoice(chip, 4, 2, c.rate);
        WriteVoice(chip, 4, 5, uint16_t(c.end));
        WriteVoice(chip, 4, 4, uint16_t(c.loop));
        for (int i = 0; i < c.calls; ++i) Next(chip);
        EXPECT_EQ(chip.voices[4].address, c.want_address);
        EXPECT_EQ(chip.voices[4].phase, c.want_phase);
    }
}

// Each call outputs the byte at the current position and then steps. At rate 0x1800 the position
// runs 2, 3.5, 5, 6.5, and the whole parts 2, 3, 5, 6 are played.
TEST(QSoundSample, PlaysTheByteAtThePositionBeforeItStepsWithoutInterpolation) {
    std::vector<uint8_t> rom(16);
    for (int i = 0; i < 16; ++i) rom[i] = uint8_t(i);
    struct Case {
        uint16_t rate;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {0x1000, {2, 3, 4, 5}},
        {0x0800, {2, 2, 3, 3}},
        {0x1800, {2, 3, 5, 6}},
        {0x0000, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        StartVoice(chip, 0, c.rate, 0x4000, 0x110);
        // This overwrites the address 0 that StartVoice wrote, so playback starts at byte 2.
        WriteVoice(chip, 0, 1, 2);
        for (int byte : c.bytes) EXPECT_EQ(Next(chip).left, byte * 256 * 2);  // full left: exactly 2 x o
    }
}

// The index is (bank & 0x7FFF) × 0x10000 + address. For example, bank 0x8001 with address 0x00FF
// reads byte 0x100FF, which holds 0x60 + 0xF = 0x6F. Bank 1 with address 0x0100 is one byte past
// the 0x10100-byte ROM and gives 0.
TEST(QSoundSample, SampleIndexComesFromBankAndAddressAndPastTheRomIsSilence) {
    std::vector<uint8_t> rom(0x10000 + 0x100);
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = uint8_t(i < 0x10000 ? 0x11 + (i & 0x3F) : 0x60 + (i & 0x0F));
    struct Case {
        uint16_t bank, address;
        int byte;
    };
    const Case cases[] = {
        {0x0000, 0x0005, 0x16}, {0x8000, 0x0005, 0x16}, {0x0001, 0x0003, 0x63}, {0x8001, 0x00FF, 0x6F},
        {0x0001, 0x0100, 0},    {0x0002, 0x0000, 0},    {0x7FFF, 0xFFFF, 0},    {0x0000, 0xFFC1, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bank << ":" << c.address);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        StartVoice(chip, 7, 0, 0x1000, 0x110);
        // WriteBank puts voice 7's bank in slot 0 of voice 6, and it runs after StartVoice so it
        // replaces the bank 0 that StartVoice set.
        WriteBank(chip, 7, c.bank);
        WriteVoice(chip, 7, 1, c.address);
        EXPECT_EQ(Next(chip).left, c.byte * 128);  // quarter volume, full left
    }
}

// Entry 16, the centre, is 16384/√2. Mirrored entries keep the summed power of both sides at
// 16384², and the curve falls strictly from 16384 to 0.
TEST(QSoundSample, PanCurveIsConstantPower) {
    const auto& curve = korvex::kQSoundPanCurve;
    EXPECT_EQ(curve[0], 16384);
    EXPECT_EQ(curve[16], 11585);
    EXPECT_EQ(curve[24], 8192);
    EXPECT_EQ(curve[31], 2896);
    EXPECT_EQ(curve[32], 0);
    for (int i = 0; i <= 32; ++i) {
        double power = double(curve[i]) * curve[i] + double(curve[32 - i]) * curve[32 - i];
        EXPECT_NEAR(power / (16384.0 * 16384.0), 1.0, 0.001) << i;
        if (i > 0) {
            EXPECT_LT(curve[i], curve[i - 1]);
        }
    }
}

// Register 0x110 is full left, 0x120 the centre and 0x130 full right, and values outside are held
// to these ends. Pan 0x118 takes curve entry 8 for the left and entry 24 for the right. At o =
// 4096, entry 24 (8192) gives a right side of 4096.
TEST(QSoundSample, PanRegisterPlacesTheVoiceAndIsHeldToItsRange) {
    // Byte 0x10 at unity volume: o = 4096.
    std::vector<uint8_t> rom = ConstantRom(0x10);
    struct Case {
        uint16_t pan;
        int left, right;
    };
    const Case cases[] = {
        {0x0000, 8192, 0}, {0x0100, 8192, 0}, {0x0110, 8192, 0}, {0x0118, 7095, 4096},
        {0x0120, 5793, 5793}, {0x0130, 0, 8192}, {0x0140, 0, 8192}, {0xFFFF, 0, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pan);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        StartVoice(chip, 12, 0x1000, 0x4000, c.pan);
        Pair pair = Next(chip);
        EXPECT_EQ(pair.left, c.left);
        EXPECT_EQ(pair.right, c.right);
    }
}

// Each voice's output wraps to 16 bits and the voices sum in 32 bits; only the final mix is held
// to -32767..32767, so an overflowing sum can land at either end or at 0.
TEST(QSoundSample, MixIsSaturatedWithFloorMinus32767AndSumsWrapAt32Bits) {
    struct Case {
        const char* what;
        uint8_t byte;
        uint16_t volume;
        int voices;
        int left;
    };
    const Case cases[] = {
        {"huge negative sum", 0x80, 0x4000, 1, -32767},
        {"rounds to -32768, held at -32767", 0x80, 0x2000, 1, -32767},
        {"huge positive sum", 0x7F, 0x4000, 1, 32767},
        {"negative volume inverts", 0x7F, 0xC000, 1, -32767},
        {"just inside the range", 0x40, 0x3FFF, 1, 32766},
        {"voice output past 16 bits wraps", 0x80, 0x8000, 1, 0},
        {"four full voices reach -2^31", 0x80, 0x4000, 4, -32767},
        {"five full voices wrap positive", 0x80, 0x4000, 5, 32767},
        {"sixteen full voices wrap to 0", 0x80, 0x4000, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rom = ConstantRom(c.byte);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        for (int v = 0; v < c.voices; ++v) StartVoice(chip, v, 0, c.volume, 0x110);
        EXPECT_EQ(Next(chip).left, c.left);
    }
}

// The delay is echo_length less 1364 in mode 0 or 1340 in mode 1, held to 0..1024. For example,
// mode 0 with 1370 gives 6, and 2388 or more gives 1024.
TEST(QSoundSample, EchoDelayIsLengthLessTheModeOffsetHeldTo0Through1024) {
    struct Case {
        uint8_t mode;
        uint16_t echo_length;
        uint16_t delay;
    };
    const Case cases[] = {
        {0, 1370, 6}, {1, 1346, 6},    {0, 1364, 0},    {0, 1365, 1}, {0, 0, 0},
        {0, 2388, 1024}, {0, 0xFFFF, 1024}, {1, 1340, 0}, {1, 1341, 1}, {1, 2364, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.echo_length);
        QSound chip(nullptr, 0);
        chip.Reset(c.mode);
        SkipSilence(chip);
        // The reset already set the mode's default length. The delay is worked out at the next
        // pair, not at the register write.
        if (c.echo_length != chip.echo_length) WriteRegister(chip, 0xD9, c.echo_length);
        Next(chip);
        EXPECT_EQ(chip.delay_length, c.delay);
    }
    QSound fresh(nullptr, 0);  // power-on and both resets give 6
    SkipSilence(fresh);
    Next(fresh);
    EXPECT_EQ(fresh.delay_length, 6);
}

// Register 0xBA is voice 0's echo send, 0x93 the feedback and 0xD9 the echo length. With a delay
// of 1, the 8192 written at call 1 comes back at call 2. With feedback 0x4000 the echo builds up
// until the mix is held at 32767.
TEST(QSoundSample, EchoDelaysSmoothsAndFeedsBack) {
    // Voice fully left (byte 0x40, o = 16384) sends 0x2000 into the echo: each delay-line
    // write is 8192, so the right side carries only the echo.
    std::vector<uint8_t> rom = ConstantRom(0x40);
    struct Case {
        const char* what;
        uint16_t echo_length;
        uint16_t feedback;
        std::vector<int> right;
    };
    const Case cases[] = {
        {"delay 0: no echo", 1364, 0x4000, {0, 0, 0, 0, 0}},
        {"delay 1: read back at the next call", 1365, 0, {0, 8192, 16384, 16384, 16384}},
        {"delay 2", 1366, 0, {0, 0, 8192, 16384, 16384}},
        {"feedback adds the echo back in", 1365, 0x4000, {0, 8192, 20480, 30720, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        StartVoice(chip, 0, 0, 0x4000, 0x110);
        WriteRegister(chip, 0xBA, 0x2000);
        WriteRegister(chip, 0x93, c.feedback);
        WriteRegister(chip, 0xD9, c.echo_length);
        for (size_t i = 0; i < c.right.size(); ++i) EXPECT_EQ(Next(chip).right, c.right[i]) << i;
        // A delay of 0 leaves the delay line, its position and the smoothing sample untouched.
        if (c.echo_length == 1364) {
            EXPECT_EQ(chip.delay_position, 0);
            EXPECT_EQ(chip.delay_line[0], 0);
            EXPECT_EQ(chip.last_delay_sample, 0);
        }
    }
}

// Shrinking the delay from 10 to 3 while the position is 8 sends it back to 0. Five more pairs
// then step 1, 2, 0, 1, 2.
TEST(QSoundSample, ShorterDelayWrapsAPositionPastItsEnd) {
    QSound chip(nullptr, 0);
    SkipSilence(chip);
    WriteRegister(chip, 0xD9, 1364 + 10);
    for (int i = 0; i < 8; ++i) Next(chip);
    ASSERT_EQ(chip.delay_position, 8);
    WriteRegister(chip, 0xD9, 1364 + 3);
    Next(chip);
    EXPECT_EQ(chip.delay_position, 0);
    for (int i = 0; i < 5; ++i) Next(chip);
    EXPECT_EQ(chip.delay_position, 2);
}

// A matching request acts only on a pair whose count since power-on, silent pairs excluded, is a
// multiple of 6. Written after 5 pairs, it acts 1 pair later. Written after 6, it waits for pair
// 12. A mode 1 request written after 7 acts 5 pairs later. Other values never act and stay in
// reset_request.
TEST(QSoundSample, ResetRequestActsEverySixthComputedPair) {
    std::vector<uint8_t> rom = ConstantRom(0x40);
    struct Case {
        uint16_t request;
        int computed_before;  // pairs computed since power-on when the request is written
        int computed_after;   // pairs still computed before the silence (0: never)
        uint8_t mode;
        uint16_t echo_length;
    };
    const Case cases[] = {
        {QSound::kResetRequestMode0, 0, 6, 0, 1370}, {QSound::kResetRequestMode0, 5, 1, 0, 1370},
        {QSound::kResetRequestMode0, 6, 6, 0, 1370}, {QSound::kResetRequestMode1, 7, 5, 1, 1346},
        {0x1234, 0, 0, 0, 1370},                     {0x0289, 3, 0, 0, 1370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.request << std::dec << " after " << c.computed_before);
        QSound chip(rom.data(), rom.size());
        SkipSilence(chip);
        StartVoice(chip, 0, 0, 0x4000, 0x120);
        for (int i = 0; i < c.computed_before; ++i) Next(chip);
        WriteRegister(chip, 0xE3, c.request);

        // Pairs are counted up to the first zero left side, which is the first silent pair. The
        // cap of 24 ends the loop for requests that never act.
        int computed = 0;
        while (computed < 24 && Next(chip).left != 0) ++computed;
        if (c.computed_after == 0) {
            EXPECT_EQ(computed, 24);
            EXPECT_EQ(chip.reset_request, c.request);
        } else {
            EXPECT_EQ(computed, c.computed_after);
            EXPECT_EQ(chip.reset_request, 0);
            EXPECT_EQ(chip.silent_left, 3u);
        }
        EXPECT_EQ(chip.mode, c.mode);
        EXPECT_EQ(chip.echo_length, c.echo_length);
    }
}
