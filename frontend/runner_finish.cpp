#include <cstdio>
#include <string>

#include "board/eeprom_file.h"
#include "frontend/replace_file.h"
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
    // Only when the game wrote to the chip, so an untouched file keeps its date; and never
    // over something other than an EEPROM file, whether seen at open or there by now.
    if (!options.eeprom.empty() && machine->eeprom.dirty && !eeprom_kept_ && EepromFileFits() &&
        !ReplaceFile(options.eeprom, korvex::EepromFileBytes(machine->eeprom), message))
        std::fprintf(stderr, "%s\n", message.c_str());
    if (!options.record_entries.empty()) {
        korvex::MergeEntriesFile(options.record_entries, machine->m68k.recorded, 6);
        const std::vector<uint16_t>& z80 = machine->z80.recorded;
        korvex::MergeEntriesFile(options.record_entries + ".z80", std::vector<uint32_t>(z80.begin(), z80.end()), 4);
    }
}

}  // namespace port
