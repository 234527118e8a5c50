// The tables of a build without translated code: every view is empty, so the
// run loops interpret everything. Generated tables replace this file's symbols.
#include "translated/block_tables.h"

namespace korvex {

const TableView<BlockEntry> BlockEntries{nullptr, 0};
const TableView<BlockRange> BlockRanges{nullptr, 0};
const TableView<uint32_t> KnownHooks{nullptr, 0};
const TableView<SoundBlockEntry> SoundBlockEntries{nullptr, 0};
const TableView<SoundBlockRange> SoundBlockRanges{nullptr, 0};

}  // namespace korvex
