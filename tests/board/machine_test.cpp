/*
 * Checks what a `Machine` built from the test program holds: the state after construction, what
 * `Reset` keeps and what it clears, when the sound driver is built, and how the layer mask is read
 * from the environment. Each test builds its own board, so none depends on another.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_program.h"

using namespace korvex;

TEST(Machine, FreshBoardStartsAtTheResetVectorInSupervisorState) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    EXPECT_EQ(m.frame_count, 0u);
    EXPECT_EQ(m.line, 0);
    EXPECT_EQ(m.line_pitch, 384);
    EXPECT_TRUE(m.samples.empty());
    EXPECT_EQ(m.picture.size(), 512u * 224u);
    for (uint32_t pixel : m.picture) ASSERT_EQ(pixel, 0u);
    EXPECT_EQ(m.sound_mode, Machine::kSoundZ80);
    EXPECT_EQ(m.sound_driver, nullptr);  // our test set's sound program is none the driver knows
    EXPECT_EQ(m.m68k.pc, TestProgram::kStart);
    EXPECT_EQ(m.m68k.a[7], TestProgram::kStack);
    EXPECT_EQ(m.m68k.s, 1);
    EXPECT_EQ(m.m68k.mask, 7);
    EXPECT_EQ(m.video_regs_a[0], 0x9200);
    EXPECT_EQ(m.video_regs_a[4], 0x9100);
    EXPECT_EQ(m.raster_reload1, 0x1FF);
    EXPECT_EQ(m.next_timer, 32000u);
    // 332 is 8000000 / 24038, truncated: the first sample time when the Z80 clock is at zero.
    EXPECT_EQ(m.next_sample_time, 332u);
    EXPECT_EQ(m.m68k.work_ram, m.work_ram.data());
    EXPECT_EQ(m.m68k.program_size, 0x10000u);
}

TEST(Machine, ResetKeepsEepromInputsAndSpeedButRestartsTheClocks) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    m.eeprom.words[3] = 0x1234;
    m.p1_bits = 0x0401;
    m.speed_factor = 2;
    m.RunFrame();
    m.RunFrame();
    m.work_ram[5] = 9;
    ASSERT_EQ(m.frame_count, 2u);
    // Reset keeps the EEPROM contents, the inputs and the speed factor, but clears work RAM and
    // restarts the frame count, the sample clock and the 68000's cycle count.
    m.Reset();
    EXPECT_EQ(m.eeprom.words[3], 0x1234);
    EXPECT_EQ(m.p1_bits, 0x0401);
    EXPECT_EQ(m.speed_factor, 2);
    EXPECT_EQ(m.frame_count, 0u);
    EXPECT_EQ(m.next_sample_time, 332u);
    EXPECT_EQ(m.work_ram[5], 0);
    EXPECT_EQ(m.m68k.cycles, 0u);
}

TEST(Machine, SoundDriverIsBuiltOnlyForTheSoundProgramItKnows) {
    struct Case {
        size_t length;
        bool text;
        bool expected;
    } cases[] = {{0x8000, true, true}, {0x7FFF, true, false}, {0x8000, false, false}};
    for (const Case& c : cases) {
        RomSet rom = TestProgram{}.Rom();
        rom.sound_program.assign(c.length, 0);
        // The 29 bytes of `kDriverVersionText` are placed at offset 22.
        if (c.text) std::copy(kDriverVersionText, kDriverVersionText + 29, rom.sound_program.begin() + 22);
        Machine machine(rom);
        EXPECT_EQ(machine.sound_driver != nullptr, c.expected) << c.length << " " << c.text;
    }
}

TEST(Machine, LayerMaskComesFromTheEnvironmentInCNotation) {
    struct Case {
        const char* value;
        uint32_t mask;
    } cases[] = {{nullptr, 15}, {"0x5", 5}, {"017", 15}, {"3", 3}};
    RomSet rom = TestProgram{}.Rom();
    for (const Case& c : cases) {
        if (c.value)
            setenv("KORVEX_LAYERS", c.value, 1);
        else
            unsetenv("KORVEX_LAYERS");
        Machine machine(rom);
        EXPECT_EQ(machine.video.layer_mask, c.mask) << (c.value ? c.value : "unset");
    }
    // The variable is removed again so that later tests see the default mask.
    unsetenv("KORVEX_LAYERS");
}
