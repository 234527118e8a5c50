#pragma once
#include <cstdint>
#include <vector>

#include "translated/block_tables.h"

namespace korvex {

// Address-indexed dispatch for 68000 code, built once from the block tables.
struct BlockLookup {
    std::vector<TranslatedRoutine> routines;  // by address / 2; null where no block starts
    std::vector<uint8_t> covered;             // by address / 2; 1 inside some block
    uint32_t size = 0;                        // one past the highest address any row names

    TranslatedRoutine Routine(uint32_t address) const {
        return (address < size && (address & 1) == 0) ? routines[address >> 1] : nullptr;
    }
    bool Covered(uint32_t address) const {
        return address < size && (address & 1) == 0 && covered[address >> 1] != 0;
    }
};

// Z80 dispatch: every 16-bit address is an index.
struct SoundBlockLookup {
    TranslatedSoundRoutine routines[0x10000];
    uint8_t covered[0x10000];
};

BlockLookup BuildBlockLookup(TableView<BlockEntry> entries, TableView<BlockRange> ranges);
void BuildSoundBlockLookup(SoundBlockLookup& lookup, TableView<SoundBlockEntry> entries,
                           TableView<SoundBlockRange> ranges);

// The process's lookups over the linked tables, built on first use.
const BlockLookup& BlockTable();
const SoundBlockLookup& SoundBlockTable();

bool HasTranslatedCode();       // 68000
bool HasTranslatedSoundCode();  // Z80

[[noreturn]] void FatalNoBlock(M68K& context, uint32_t entry);
[[noreturn]] void FatalNoSoundBlock(Z80& context, uint16_t entry);

}  // namespace korvex
