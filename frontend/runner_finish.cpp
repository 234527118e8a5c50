#include <cstdio>

#include "frontend/entries_file.h"
#include "frontend/runner.h"

namespace port {

void Runner::Finish() {
    if (hash_log != nullptr) {
        std::fclose(hash_log);
        hash_log = nullptr;
    }
    if (!options.record_entries.empty()) {
        MergeEntriesFile(options.record_entries, machine->m68k.recorded, 6);
        const std::vector<uint16_t>& z80 = machine->z80.recorded;
        MergeEntriesFile(options.record_entries + ".z80", std::vector<uint32_t>(z80.begin(), z80.end()), 4);
    }
}

}  // namespace port
