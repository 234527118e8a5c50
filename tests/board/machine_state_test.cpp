#include <gtest/gtest.h>

#include <cstring>

#include "board/state_stream.h"
#include "common/test_program.h"

using namespace korvex;

namespace {

constexpr size_t kBoardPart = 303370;

std::vector<uint8_t> Save(Machine& m) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    m.Serialize(stream);
    return bytes;
}

bool Load(Machine& m, std::vector<uint8_t> bytes) {
    StateStream stream(&bytes, false);
    m.Serialize(stream);
    return stream.Ok();
}

// Offset of the first byte after the 'EEPR' chunk, the last chunk before the board's own part.
size_t BoardPartOffset(const std::vector<uint8_t>& bytes) {
    static const uint8_t kTag[4] = {'R', 'P', 'E', 'E'};
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, kTag, 4) == 0) return i + 161;
    return 0;
}

// A board that has run a little, with something in every part of its state.
struct RunBoard {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    RunBoard() {
        m.RunFrame();
        m.work_ram[0x100] = 0x11;
        m.graphics_ram[0x200] = 0x22;
        m.object_ram[0x300] = 0x33;
        m.aux_ram[0x10] = 0x44;
        m.shared_ram[7] = 0x55;
        m.chip_queue.push_back(ChipWrite{1, 0x2345, 0, 77});
    }
};

}  // namespace

TEST(MachineState, FreshBoardHasTheChunksThenTheBoardsOwnPart) {
    TestBoard board{TestProgram{}};
    std::vector<uint8_t> bytes = Save(*board.machine);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(bytes.data(), "HCAM", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 4, "K86M", 4), 0);
    size_t own = BoardPartOffset(bytes);
    ASSERT_NE(own, 0u);
    EXPECT_EQ(bytes.size() - own, kBoardPart);
}

TEST(MachineState, SaveLoadSaveIsByteIdenticalAndKeepsAQueuedWrite) {
    RunBoard run;
    std::vector<uint8_t> first = Save(run.m);
    EXPECT_EQ(first.size() - BoardPartOffset(first), kBoardPart + 12);

    TestBoard other{TestProgram{}};
    ASSERT_TRUE(Load(*other.machine, first));
    EXPECT_EQ(Save(*other.machine), first);
    ASSERT_EQ(other.machine->chip_queue.size(), 1u);
    EXPECT_EQ(other.machine->chip_queue[0].value, 0x2345);
    EXPECT_EQ(other.machine->chip_queue[0].time, 77u);
}

TEST(MachineState, FailedLoadsLeaveTheBoardAsItWas) {
    RunBoard source;
    std::vector<uint8_t> good = Save(source.m);
    size_t own = BoardPartOffset(good);

    std::vector<uint8_t> wrong_tag = good;
    wrong_tag[4] = 'X';
    std::vector<uint8_t> cut_in_graphics(good.begin(), good.begin() + long(own + 65552 + 1000));
    std::vector<uint8_t> cut_at_end(good.begin(), good.end() - 1);
    std::vector<uint8_t> huge_queue = good;
    uint64_t count = 0x2000000000000001ull;  // 12 x count does not fit in 64 bits
    std::memcpy(huge_queue.data() + own + 303346, &count, 8);
    std::vector<uint8_t> bad_line = good;
    int32_t line = 300;
    std::memcpy(bad_line.data() + own + 303284, &line, 4);

    struct Case {
        const char* name;
        std::vector<uint8_t>* bytes;
    } cases[] = {{"wrong tag", &wrong_tag},
                 {"cut in graphics RAM", &cut_in_graphics},
                 {"cut at the end", &cut_at_end},
                 {"huge queue", &huge_queue},
                 {"line out of range", &bad_line}};
    for (const Case& c : cases) {
        TestBoard target{TestProgram{}};
        target.machine->work_ram[0x100] = 0x99;
        std::vector<uint8_t> before = Save(*target.machine);
        EXPECT_FALSE(Load(*target.machine, *c.bytes)) << c.name;
        EXPECT_EQ(Save(*target.machine), before) << c.name;
    }
}

TEST(MachineState, StateWithADriverDoesNotLoadIntoABoardWithout) {
    RomSet with = TestProgram{}.RomWithDriver();
    Machine driver_board(with);
    TestBoard plain{TestProgram{}};
    EXPECT_FALSE(Load(*plain.machine, Save(driver_board)));
}
