#include <algorithm>
#include <vector>

#include "board/m68k.h"
#include "sound/z80.h"
#include "translated/block_lookup.h"

namespace korvex {

namespace {

// Keeps the list bounded: past this many entries it is sorted and its repeats removed.
constexpr size_t kRecordLimit = 100000;

template <typename Address>
void Append(std::vector<Address>& list, Address address) {
    list.push_back(address);
    if (list.size() <= kRecordLimit) return;
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

// Places reached by computed transfers that are no block start, for the translator.
void M68K::RecordEntry(uint32_t address) {
    if (!record_entries || address >= program_size || (address & 1)) return;
    if (BlockTable().Routine(address) != nullptr) return;
    Append(recorded, address);
}

void Z80::RecordEntry(uint16_t address) {
    if (!record_entries || address >= 0x8000) return;
    if (SoundBlockTable().routines[address] != nullptr) return;
    Append(recorded, address);
}

}  // namespace korvex
