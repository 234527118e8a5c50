/*
 * Tests a machine's save state: `Save` and `Load` run the same `Machine::Serialize` over a
 * `StateStream`, writing or reading depending on its flag. `BoardPartOffset` finds where the
 * board's own part begins, so sizes and offsets are measured from there. `SavedBoard` changes
 * single named values in a saved byte image through the `state_fields` layout, and keeps values
 * that depend on each other in step. Every refused load is checked by saving the target before and
 * after and comparing the bytes, so any partial change to the board fails the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/state_stream.h"
#include "common/state_fields.h"
#include "common/test_program.h"

using namespace korvex;

namespace {

// Size in bytes of the board's own part on a fresh board with nothing queued; a board with one
// queued write saves 12 bytes more, as the second test checks.
constexpr size_t kBoardPart = 303370;

// The `true` flag makes the stream append to `bytes`; `Load` passes `false` to read the same
// layout back.
std::vector<uint8_t> Save(Machine& m) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    m.Serialize(stream);
    return bytes;
}

// `bytes` is taken by value, so the caller's image is never changed by the read; `Ok()` is the
// only success signal the tests use.
bool Load(Machine& m, std::vector<uint8_t> bytes) {
    StateStream stream(&bytes, false);
    m.Serialize(stream);
    return stream.Ok();
}

// Offset of the first byte after the 'EEPR' chunk, the last chunk before the board's own part.
size_t BoardPartOffset(const std::vector<uint8_t>& bytes) {
    // Only the first match counts. A return of 0 means the tag was not found, and callers assert
    // that it is nonzero before using the offset.
    static const uint8_t kTag[4] = {'R', 'P', 'E', 'E'};
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, kTag, 4) == 0) return i + 161;
    return 0;
}

// A board that has run a little, with something in every part of its state.
struct RunBoard {
    // `m` binds to `board.machine`, so `board` must be declared first: members are initialised in
    // declaration order.
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    RunBoard() {
        // One frame first, so the clocks are past their reset values; then each memory gets a
        // distinct marker byte, so a region lost in a round trip changes the saved bytes.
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
    // A fresh board queues nothing, so its own part is exactly the base size.
    EXPECT_EQ(bytes.size() - own, kBoardPart);
}

TEST(MachineState, SaveLoadSaveIsByteIdenticalAndKeepsAQueuedWrite) {
    RunBoard run;
    std::vector<uint8_t> first = Save(run.m);
    EXPECT_EQ(first.size() - BoardPartOffset(first), kBoardPart + 12);

    TestBoard other{TestProgram{}};
    ASSERT_TRUE(Load(*other.machine, first));
    // The second save must equal the first byte for byte; this checks that every saved field is
    // also restored.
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
    // The image is cut 1000 bytes past `own + 65552`, a point inside graphics RAM according to the
    // case name, so the stream ends partway through a large block.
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
    // Each case gets a fresh target marked with 0x99 in work RAM, so a load that wrote some RAM
    // before failing would change its second save.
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
    // The state is saved from a board built with the driver and read into a board built without
    // one; the load must fail.
    EXPECT_FALSE(Load(*plain.machine, Save(driver_board)));
}

namespace {

// A saved board whose numbers a test reads and changes by name.
struct SavedBoard {
    std::vector<uint8_t> bytes;

    // The layout is rebuilt from the current bytes on every call, so offsets stay right after
    // `AddWrites` has inserted records.
    uint64_t Get(const char* name) const {
        const state_fields::Layout layout(bytes.data(), bytes.size());
        const state_fields::Field& field = *state_fields::Find(name);
        return layout.Read(layout.Offset(field).value(), field.width);
    }
    void Set(const char* name, uint64_t value) {
        const state_fields::Field& field = *state_fields::Find(name);
        const size_t at = state_fields::Layout(bytes.data(), bytes.size()).Offset(field).value();
        state_fields::Write(bytes.data(), at, field.width, value);
    }

    // Every clock moved on by `lines` lines, their relations kept.
    void Advance(uint64_t lines) {
        // Moves each 68000 clock forward by 1024 cycles per line and each Z80 clock by 512 per
        // line. For example, `Advance(262)` adds 268,288 and 134,144. The relations between clocks
        // of the same CPU stay as they were.
        for (const char* m68k : {"line end", "68000 cycles"}) Set(m68k, Get(m68k) + 1024 * lines);
        for (const char* z80 : {"sound target", "Z80 cycles", "next write time", "last write time"})
            Set(z80, Get(z80) + 512 * lines);
        KeepSoundInStep();
    }
    // Frame `frames` at line 240.
    void MoveToFrame(uint64_t frames) {
        // The count is unsigned. Moving from frame 2 to frame 2^32 gives 262 × (2^32 − 2) lines,
        // and that is the advance applied to every clock.
        const uint64_t lines = 262 * (frames - Get("frame count"));
        Set("frame count", frames);
        Advance(lines);
    }
    // `count` more queued writes, each `delay` after the one before.
    void AddWrites(uint64_t count, uint32_t delay) {
        const state_fields::Layout layout(bytes.data(), bytes.size());
        // New records go in just before the "next write time" field, which the code treats as the
        // end of the queued records.
        const size_t end = layout.Offset(*state_fields::Find("next write time")).value();
        std::vector<uint8_t> record(state_fields::kWriteRecord, 0);
        // Every record is zero except the 4-byte delay at byte 8; the count field is raised only
        // after the inserts.
        std::memcpy(record.data() + 8, &delay, 4);
        for (uint64_t k = 0; k < count; ++k) bytes.insert(bytes.begin() + long(end), record.begin(), record.end());
        Set("queued writes", Get("queued writes") + count);
    }
    // The timer and the samples where the Z80's clock puts them.
    void KeepSoundInStep() {
        const uint64_t clock = Get("Z80 cycles");
        // The next multiple of 32000 strictly after the clock: clock 0 gives 32000, which is a
        // fresh board's `next_timer`, and clock 32000 gives 64000.
        Set("next timer", (clock / 32000 + 1) * 32000);
        // For clock 0 the count is (24038 − 1) / 8000000 = 0, and the next sample time is 1 ×
        // 8000000 / 24038 = 332, truncated. That is a fresh board's `next_sample_time`.
        Set("sample count", ((clock + 1) * 24038 - 1) / 8000000);
        Set("next sample time", (Get("sample count") + 1) * 8000000 / 24038);
    }
};

// A board two frames on, with three driver writes queued, saved.
SavedBoard DriverBoardState() {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.RunFrame();
    m.RunFrame();
    // Three writes with different third arguments, one of them zero, so the queue has a first
    // delay and later records for the cases below to change.
    m.QueueChipWrite(0x00, 0x1111, 100);
    m.QueueChipWrite(0x01, 0x2222, 0);
    m.QueueChipWrite(0x02, 0x3333, 50);
    return SavedBoard{Save(m)};
}

}  // namespace

// One step past what a running board reaches, each value alone, and values out of their
// range: the load is refused and the board is left as it was. The same state moved to the
// last frame it counts to loads.
TEST(MachineState, ValuesPastWhatARunReachesAreRefused) {
    // `good` stays unchanged; each case edits its own copy.
    const SavedBoard good = DriverBoardState();
    struct Case {
        const char* name;
        void (*change)(SavedBoard&);
    };
    const Case cases[] = {
        {"68000 short of the line end", [](SavedBoard& s) { s.Set("68000 cycles", s.Get("line end") - 1); }},
        {"68000 more than a frame past the line end",
         [](SavedBoard& s) { s.Set("68000 cycles", s.Get("line end") + 262 * 1024 + 1); }},
        {"line end inside a line",
         [](SavedBoard& s) {
             // Half a line, 512 cycles, on both clocks keeps their difference but leaves the line
             // end off a line boundary.
             for (const char* m68k : {"line end", "68000 cycles"}) s.Set(m68k, s.Get(m68k) + 512);
         }},
        {"line end short of the lines run",
         [](SavedBoard& s) {
             for (const char* m68k : {"line end", "68000 cycles"}) s.Set(m68k, s.Get(m68k) - 1024);
         }},
        {"line end past the fastest speed",
         [](SavedBoard& s) {
             // The case name takes 1024 as the fastest speed factor; multiplying by 1025 goes just
             // past it.
             const uint64_t line_end = s.Get("line end") * 1025;
             for (const char* m68k : {"line end", "68000 cycles"}) s.Set(m68k, line_end);
         }},
        {"idle skip longer than a frame at the fastest speed",
         [](SavedBoard& s) { s.Set("idle cycles", 262 * 1024 * 1024 + 1); }},
        {"Z80 short of the sound target", [](SavedBoard& s) { s.Set("Z80 cycles", s.Get("sound target") - 1); }},
        {"Z80 more than a frame past the sound target",
         [](SavedBoard& s) {
             // 262 × 512 + 1 is one Z80 cycle more than a frame. The timer and samples are then
             // moved with the clock, so only the distance from the sound target is out of range.
             s.Set("Z80 cycles", s.Get("sound target") + 262 * 512 + 1);
             s.KeepSoundInStep();
         }},
        {"sound target a line behind", [](SavedBoard& s) { s.Set("sound target", s.Get("sound target") - 512); }},
        {"timer a period late", [](SavedBoard& s) { s.Set("next timer", s.Get("next timer") + 32000); }},
        {"timer already due", [](SavedBoard& s) { s.Set("next timer", s.Get("next timer") - 32000); }},
        {"a sample ahead of the clock",
         [](SavedBoard& s) {
             s.Set("sample count", s.Get("sample count") + 1);
             s.Set("next sample time", (s.Get("sample count") + 1) * 8000000 / 24038);
         }},
        {"samples more than a frame behind",
         [](SavedBoard& s) {
             // A frame is 262 × 512 = 134,144 Z80 cycles, which is about 134,144 × 24038 / 8000000
             // ≈ 403.07 samples; 404 is one more than that.
             s.Set("sample count", s.Get("sample count") - 404);
             s.Set("next sample time", (s.Get("sample count") + 1) * 8000000 / 24038);
         }},
        {"next sample time off its count", [](SavedBoard& s) { s.Set("next sample time", s.Get("next sample time") + 1); }},
        {"last write after the clock", [](SavedBoard& s) { s.Set("last write time", s.Get("Z80 cycles") + 1); }},
        {"first write due past its delay",
         [](SavedBoard& s) { s.Set("next write time", s.Get("Z80 cycles") + s.Get("first write's delay") + 1); }},
        {"first write due before the last went out",
         [](SavedBoard& s) {
             s.Set("last write time", s.Get("Z80 cycles"));
             s.Set("next write time", s.Get("Z80 cycles") - 1);
         }},
        {"queued writes a second on", [](SavedBoard& s) { s.Set("second write's delay", 8000000); }},
        {"a second of writes, one a sample, behind a long first delay",
         [](SavedBoard& s) {
             s.Set("first write's delay", 400000);
             s.Set("next write time", s.Get("Z80 cycles") + 400000);
             // 23,000 zero-delay records sit behind a first delay of 400,000 cycles.
             s.AddWrites(23000, 0);
         }},
        {"driver's ring read between commands", [](SavedBoard& s) { s.Set("ring read", 8); }},
        {"driver's ring write between commands", [](SavedBoard& s) { s.Set("ring write", 0x18); }},
        {"frame count past any run", [](SavedBoard& s) { s.MoveToFrame((uint64_t(1) << 32) + 1); }},
        {"line past the frame",
         [](SavedBoard& s) {
             s.Set("line", 262);
             s.Advance(22);
         }},
        {"line before the frame",
         [](SavedBoard& s) {
             s.Set("line", uint32_t(-1));
             s.Advance(21);
         }},
    };
    const struct {
        const char* field;
        uint64_t value;
    } out_of_range[] = {
        {"raster position", 256},   {"raster position in use", 256}, {"raster counter 1", 0x200},
        {"raster counter 2", 0x200}, {"raster reload 1", 0x200},       {"raster reload 2", 0x200},
        {"vblank flag", 2},          {"raster flag", 2},               {"object bank", 2},
        {"sound CPU running", 2},    {"driver tick pending", 2},       {"Z80 bank", 16},
    };
    RomSet rom = TestProgram{}.RomWithDriver();
    // Each refusal uses a fresh machine, which is saved before and after the failed load.
    auto refused = [&rom](const SavedBoard& bad, const std::string& what) {
        Machine target(rom);
        const std::vector<uint8_t> before = Save(target);
        EXPECT_FALSE(Load(target, bad.bytes)) << what;
        EXPECT_EQ(Save(target), before) << what;
    };
    for (const Case& c : cases) {
        SavedBoard bad = good;
        c.change(bad);
        refused(bad, c.name);
    }
    for (const auto& c : out_of_range) {
        SavedBoard bad = good;
        bad.Set(c.field, c.value);
        refused(bad, std::string(c.field) + " " + std::to_string(c.value));
    }

    SavedBoard last = good;
    // Frame 2^32 is the last one accepted, one fewer than the refused case above.
    last.MoveToFrame(uint64_t(1) << 32);
    Machine target(rom);
    // Loading `good` first means the accepted load replaces an already loaded state rather than a
    // fresh one.
    ASSERT_TRUE(Load(target, good.bytes));
    ASSERT_TRUE(Load(target, last.bytes));
    target.RunFrame();
    // A full frame still runs at the top frame count: about 403 samples a frame, stored as 2 × 403
    // entries.
    EXPECT_EQ(target.samples.size(), 2u * 403);
}
