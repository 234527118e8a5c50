#include <cstdio>
#include <string>

#include "frontend/runner.h"
#include "translated/entries/entries_file.h"

namespace port {

void Runner::Finish() {
    if (hash_log != nullptr) {
        std::fclose(hash_log);
        hash_log = nullptr;
    }
    // A file that cannot be written is said once on standard error; the rest of the work goes on.
    std::string message;
    if (!options.record.empty() && !WriteMovie(recorded_, options.record, &message))
        std::fprintf(stderr, "%s\n", message.c_str());
    eeprom_saver_.Finish(machine->eeprom);
    if (!options.record_entries.empty()) {
        korvex::MergeEntriesFile(options.record_entries, machine->m68k.recorded, 6);
        const std::vector<uint16_t>& z80 = machine->z80.recorded;
        korvex::MergeEntriesFile(options.record_entries + ".z80", std::vector<uint32_t>(z80.begin(), z80.end()), 4);
    }
}

}  // namespace port
