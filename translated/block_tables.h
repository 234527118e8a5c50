#pragma once
#include <cstdint>

namespace korvex {

struct M68K;
struct Z80;

using TranslatedRoutine = void (*)(M68K&);
using TranslatedSoundRoutine = void (*)(Z80&);

// Rows the translator emits, sorted by address.
struct BlockEntry {
    uint32_t address;
    TranslatedRoutine routine;
};
struct BlockRange {
    uint32_t start;
    uint32_t end;  // exclusive
};
struct SoundBlockEntry {
    uint16_t address;
    TranslatedSoundRoutine routine;
};
struct SoundBlockRange {
    uint16_t start;
    uint16_t end;  // exclusive
};

// A generated table as the runtime sees it: its first row and its row count.
template <typename Row>
struct TableView {
    const Row* rows;
    uint64_t count;
};

// The five views, defined by the generated code (or by the empty default tables).
extern const TableView<BlockEntry> BlockEntries;
extern const TableView<BlockRange> BlockRanges;
extern const TableView<uint32_t> KnownHooks;
extern const TableView<SoundBlockEntry> SoundBlockEntries;
extern const TableView<SoundBlockRange> SoundBlockRanges;

}  // namespace korvex
