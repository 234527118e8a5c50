#include "frontend/entries_file.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace port {

namespace {

constexpr char kHeader[] = "# Places the game's code was seen to reach in ways the translator cannot follow\n";

// Reads the file's addresses, when it opens: lines of up to 63 characters at a time,
// lines beginning "#" and empty lines skipped.
void ReadEntries(const std::string& path, std::set<uint32_t>& entries) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return;
    char line[64];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        if (line[0] == '#' || line[0] == '\n' || line[0] == '\r' || line[0] == '\0') continue;
        entries.insert(uint32_t(std::strtoul(line, nullptr, 16)));
    }
    std::fclose(file);
}

}  // namespace

void MergeEntriesFile(const std::string& path, const std::vector<uint32_t>& recorded, int digits) {
    std::set<uint32_t> entries;
    ReadEntries(path, entries);
    const size_t before = entries.size();
    entries.insert(recorded.begin(), recorded.end());
    const size_t added = entries.size() - before;
    if (before != 0 && added == 0) return;
    if (std::FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs(kHeader, file);
        for (uint32_t address : entries) std::fprintf(file, "%0*X\n", digits, address);
        std::fclose(file);
    }
    std::fprintf(stderr, "entries: %zu new (%zu in %s)\n", added, entries.size(), path.c_str());
}

}  // namespace port
