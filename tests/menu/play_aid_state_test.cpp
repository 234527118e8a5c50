/*
 * Checks two pieces of shared port state. One is the work-RAM pointer, which turns a game address
 * into a pointer into the machine's own work RAM. The other is the overlay text list, which each
 * set call replaces as a whole.
 */
#include <gtest/gtest.h>

#include "common/test_program.h"
#include "menu/play_aid_state.h"

TEST(PlayAidState, WorkRamIsTheGamesOwnByAddress) {
    TestBoard board{TestProgram()};
    port::set_work_ram(board.machine->work_ram.data());

    // Only the low 16 bits pick the byte, so both addresses give the same pointer.
    EXPECT_EQ(port::work_ram(0xFF8109), port::work_ram(0x8109));
    EXPECT_EQ(port::work_ram(0xFF0000), board.machine->work_ram.data());
    port::work_ram(0xFF8450)[0] = 0x12;
    port::work_ram(0xFF8450)[1] = 0x34;
    // Bytes written through the pointer read back big-endian: 0x12 then 0x34 make 0x1234.
    EXPECT_EQ(board.machine->Read16(0xFF8450), 0x1234);
    board.machine->Write8(0xFFFFFF, 0x5A);
    EXPECT_EQ(*port::work_ram(0xFFFFFF), 0x5A);
    // Cleared so no later test reaches this board's RAM.
    port::set_work_ram(nullptr);
}

TEST(PlayAidState, OverlayTextsAreReplacedWhole) {
    EXPECT_TRUE(port::overlay_texts().empty());
    port::set_overlay_texts({{0.5f, 0.02f, 0, "TRAINING"}, {0.02f, 0.075f, -1, "P1  health 144"}});
    ASSERT_EQ(port::overlay_texts().size(), 2u);
    EXPECT_EQ(port::overlay_texts()[1].text, "P1  health 144");
    EXPECT_EQ(port::overlay_texts()[1].anchor, -1);
    port::set_overlay_texts({});
    EXPECT_TRUE(port::overlay_texts().empty());
}
