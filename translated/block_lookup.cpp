/*
 * Builds the address-indexed dispatch tables over the generated block rows, once per process, and
 * reports fatally when a translated routine is entered where it has no block. The 68000 lookup is
 * sized from the highest address any row names and indexed by address / 2, because code starts
 * only at even addresses. The Z80 lookup covers all 65536 addresses directly. BlockTable and
 * SoundBlockTable build their lookups on first call and return the same one afterwards.
 */
#include "translated/block_lookup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/m68k.h"
#include "sound/z80.h"

namespace korvex {

BlockLookup BuildBlockLookup(TableView<BlockEntry> entries, TableView<BlockRange> ranges) {
    BlockLookup lookup;
    uint32_t size = 0;
    // Size is one past the highest address named: a range's exclusive end, or an entry address
    // plus 2, so that entry's own slot fits; an entry at 0x1000 gives size 0x1002.
    for (uint64_t i = 0; i < ranges.count; ++i) size = std::max(size, ranges.rows[i].end);
    for (uint64_t i = 0; i < entries.count; ++i) size = std::max(size, entries.rows[i].address + 2);
    lookup.size = size;
    // The extra slot keeps index size / 2 in range; with no rows at all, size is 0 and both
    // vectors hold one null/zero slot.
    lookup.routines.assign(size / 2 + 1, nullptr);
    lookup.covered.assign(size / 2 + 1, 0);
    for (uint64_t i = 0; i < entries.count; ++i)
        lookup.routines[entries.rows[i].address / 2] = entries.rows[i].routine;
    for (uint64_t i = 0; i < ranges.count; ++i)
        for (uint32_t a = ranges.rows[i].start; a < ranges.rows[i].end; a += 2) lookup.covered[a / 2] = 1;
    return lookup;
}

void BuildSoundBlockLookup(SoundBlockLookup& lookup, TableView<SoundBlockEntry> entries,
                           TableView<SoundBlockRange> ranges) {
    std::fill(std::begin(lookup.routines), std::end(lookup.routines), nullptr);
    std::fill(std::begin(lookup.covered), std::end(lookup.covered), 0);
    for (uint64_t i = 0; i < entries.count; ++i) lookup.routines[entries.rows[i].address] = entries.rows[i].routine;
    for (uint64_t i = 0; i < ranges.count; ++i)
        for (uint32_t a = ranges.rows[i].start; a < ranges.rows[i].end; ++a) lookup.covered[a] = 1;
}

const BlockLookup& BlockTable() {
    // Function-local static: built on the first call, in a thread-safe way by the language's
    // rules, and shared after that.
    static const BlockLookup lookup = BuildBlockLookup(BlockEntries, BlockRanges);
    return lookup;
}

const SoundBlockLookup& SoundBlockTable() {
    // One block for the process, never released.
    static const SoundBlockLookup* lookup = [] {
        auto* built = new SoundBlockLookup;
        BuildSoundBlockLookup(*built, SoundBlockEntries, SoundBlockRanges);
        return built;
    }();
    return *lookup;
}

bool HasTranslatedCode() { return BlockEntries.count > 0; }
bool HasTranslatedSoundCode() { return SoundBlockEntries.count > 0; }

void FatalNoBlock(M68K& context, uint32_t entry) {
    std::fprintf(stderr, "translated routine %06X entered at %06X, where it has no block\n", entry, context.pc);
    std::abort();
}

void FatalNoSoundBlock(Z80& context, uint16_t entry) {
    std::fprintf(stderr, "translated sound routine %04X entered at %04X, where it has no block\n", entry,
                 unsigned(context.pc));
    std::abort();
}

}  // namespace korvex
