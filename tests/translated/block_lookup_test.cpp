// Links its own block tables in place of the empty default ones.
#include <gtest/gtest.h>

#include "board/m68k.h"
#include "sound/z80.h"
#include "translated/block_lookup.h"

namespace {
void RoutineA(korvex::M68K&) {}
void RoutineB(korvex::M68K&) {}
void SoundRoutine(korvex::Z80&) {}

// Two routines whose blocks overlap (0x120-0x130 runs past 0x12C), a gap at 0x130-0x200.
const korvex::BlockEntry kEntries[] = {{0x100, RoutineA}, {0x120, RoutineA}, {0x12C, RoutineB}, {0x200, RoutineB}};
const korvex::BlockRange kRanges[] = {{0x100, 0x120}, {0x120, 0x130}, {0x12C, 0x12E}, {0x200, 0x20A}};
const uint32_t kHooks[] = {0x300};
const korvex::SoundBlockEntry kSoundEntries[] = {{0x0010, SoundRoutine}, {0x0015, SoundRoutine}};
const korvex::SoundBlockRange kSoundRanges[] = {{0x0010, 0x0015}, {0x0015, 0x0017}, {0x0030, 0x0030}};
}  // namespace

namespace korvex {
const TableView<BlockEntry> BlockEntries{kEntries, 4};
const TableView<BlockRange> BlockRanges{kRanges, 4};
const TableView<uint32_t> KnownHooks{kHooks, 1};
const TableView<SoundBlockEntry> SoundBlockEntries{kSoundEntries, 2};
const TableView<SoundBlockRange> SoundBlockRanges{kSoundRanges, 3};
}  // namespace korvex

using namespace korvex;

TEST(BlockLookup, EmptyTablesFindNothing) {
    BlockLookup lookup = BuildBlockLookup({nullptr, 0}, {nullptr, 0});
    EXPECT_EQ(lookup.size, 0u);
    for (uint32_t address : {0u, 2u, 0x100u, 0xFFFFFEu}) {
        EXPECT_EQ(lookup.Routine(address), nullptr);
        EXPECT_FALSE(lookup.Covered(address));
    }
    auto* sound = new SoundBlockLookup;
    BuildSoundBlockLookup(*sound, {nullptr, 0}, {nullptr, 0});
    EXPECT_EQ(sound->routines[0], nullptr);
    EXPECT_EQ(sound->covered[0xFFFF], 0);
    delete sound;
}

TEST(BlockLookup, StartsCoverageGapsAndOverlaps) {
    const BlockLookup& lookup = BlockTable();
    EXPECT_TRUE(HasTranslatedCode());
    EXPECT_TRUE(HasTranslatedSoundCode());
    EXPECT_EQ(lookup.size, 0x20Au);

    struct Case {
        uint32_t address;
        TranslatedRoutine routine;
        bool covered;
    } cases[] = {
        {0x100, RoutineA, true},   // block start
        {0x102, nullptr, true},    // inside a block
        {0x101, nullptr, false},   // odd
        {0x12C, RoutineB, true},   // start of one routine inside another's block
        {0x12E, nullptr, true},    // covered only by the overlapping block
        {0x130, nullptr, false},   // gap
        {0x208, nullptr, true},    // last even address of the highest block
        {0x20A, nullptr, false},   // equals size
        {0x300, nullptr, false},   // known hook, outside the tables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(lookup.Routine(c.address), c.routine);
        EXPECT_EQ(lookup.Covered(c.address), c.covered);
    }
}

TEST(BlockLookup, SoundLookupByByteAndEmptyRangeMarksNothing) {
    const SoundBlockLookup& lookup = SoundBlockTable();
    EXPECT_EQ(lookup.routines[0x10], SoundRoutine);
    EXPECT_EQ(lookup.routines[0x11], nullptr);
    EXPECT_EQ(lookup.covered[0x11], 1);  // Z80 blocks cover odd addresses too
    EXPECT_EQ(lookup.covered[0x16], 1);
    EXPECT_EQ(lookup.covered[0x17], 0);
    EXPECT_EQ(lookup.covered[0x30], 0);  // range whose end is not above its start
}

TEST(BlockLookupDeathTest, EnteringARoutineWhereItHasNoBlockAborts) {
    M68K context;
    context.pc = 0x32A6;
    EXPECT_DEATH(FatalNoBlock(context, 0x32A4), "translated routine 0032A4 entered at 0032A6, where it has no block\n");
    Z80 z80;
    z80.pc = 0x0102;
    EXPECT_DEATH(FatalNoSoundBlock(z80, 0x0100), "translated sound routine 0100 entered at 0102, where it has no block\n");
}
