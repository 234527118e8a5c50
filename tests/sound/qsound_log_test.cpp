#include <gtest/gtest.h>

#include <cstdlib>

#include "qsound_fixture.h"

using korvex::QSound;
using namespace qsound_test;

// The switch is read once per process, at the first register write, so this program sets it
// before any chip is written. An empty value counts as on.
TEST(QSoundLog, EveryRegisterWriteIsLoggedWithItsWord) {
    ASSERT_EQ(setenv("KORVEX_QSOUND_LOG", "", 1), 0);
    QSound chip(nullptr, 0);
    testing::internal::CaptureStderr();
    WriteRegister(chip, 0x0E, 0x4000);
    chip.WritePort(0, 0x12);  // latch writes alone are not logged
    chip.WritePort(1, 0xAB);
    chip.WritePort(2, 0xFF);
    chip.WritePort(2, 0x93);
    chip.WritePort(3, 0x01);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "qs 0E 4000\nqs FF 12AB\nqs 93 12AB\n");

    ASSERT_EQ(unsetenv("KORVEX_QSOUND_LOG"), 0);  // read once: stays on
    testing::internal::CaptureStderr();
    WriteRegister(chip, 0x80, 0x0110);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "qs 80 0110\n");
}
