#include "frontend/entries_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "menu/ini/atomic_file.h"

namespace port {

namespace {

constexpr char kHeader[] = "# Places the game's code was seen to reach in ways the translator cannot follow\n";

// Reads the file's addresses, when it opens: one hexadecimal address a line; lines
// beginning "#" and empty lines carry none.
void ReadEntries(const std::string& path, std::set<uint32_t>& entries) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '\r') continue;
        entries.insert(uint32_t(std::strtoul(line.c_str(), nullptr, 16)));
    }
}

}  // namespace

void MergeEntriesFile(const std::string& path, const std::vector<uint32_t>& recorded, int digits) {
    std::set<uint32_t> entries;
    ReadEntries(path, entries);
    const size_t before = entries.size();
    entries.insert(recorded.begin(), recorded.end());
    const size_t added = entries.size() - before;
    if (before != 0 && added == 0) return;
    std::string text = kHeader;
    char line[16];
    for (uint32_t address : entries) {
        std::snprintf(line, sizeof(line), "%0*X\n", digits, address);
        text += line;
    }
    std::string ignored;  // the count line below is all that is said either way
    ornast::write_file_atomically(path, text, ignored);
    std::fprintf(stderr, "entries: %zu new (%zu in %s)\n", added, entries.size(), path.c_str());
}

}  // namespace port
