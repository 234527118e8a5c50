#include <gtest/gtest.h>

#include "board/machine.h"

namespace {

// The board's renderer reads the board's own graphics RAM and registers, and a board reset
// blacks out the palette until the game writes the palette base again.
TEST(VideoBoard, RendererDrawsFromTheBoardsMemories) {
    korvex::RomSet rom;
    rom.graphics.assign(128, 0xFF);  // sprite tile 0: transparent
    korvex::Machine m(rom);
    m.video_regs_b[24] = 0x20;      // page 5 only, read from the base
    m.graphics_ram[0x3FE] = 0x8F;   // its last word, the background colour
    m.graphics_ram[0x3FF] = 0x80;
    m.Write16(0x80010A, 0x0000);    // palette base 0

    m.video.DrawLine(0, m.picture.data());
    for (int x = 0; x < korvex::Video::kBaseWidth; ++x) ASSERT_EQ(m.picture[size_t(x)], 0x00005DAFu) << x;

    m.Reset();
    m.video.DrawLine(0, m.picture.data());
    for (int x = 0; x < korvex::Video::kBaseWidth; ++x) ASSERT_EQ(m.picture[size_t(x)], 0u) << x;
}

}  // namespace
