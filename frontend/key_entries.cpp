/*
 * Splits the --keys text into comma-separated TICK:KEY entries with an optional argument after the
 * letter, and asks whether any is still due.
 */
#include "frontend/key_entries.h"

#include <cstdlib>

namespace port {

void ForEachKeyEntry(const std::string& text, const std::function<void(const KeyEntry&)>& visit) {
    size_t start = 0;
    while (true) {
        const size_t colon = text.find(':', start);
        if (colon == std::string::npos) return;
        const size_t comma = text.find(',', colon);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        KeyEntry entry;
        // strtoull reads from the entry's start, so an entry with no leading digits gets tick 0.
        entry.tick = std::strtoull(text.c_str() + start, nullptr, 10);
        if (colon + 1 < text.size()) {
            entry.letter = text[colon + 1];
            if (colon + 2 < end) entry.argument = text.substr(colon + 2, end - colon - 2);
        }
        visit(entry);
        // A trailing comma ends the walk instead of giving an empty entry.
        if (comma == std::string::npos || comma + 1 >= text.size()) return;
        start = comma + 1;
    }
}

bool KeyEntriesFrom(const std::string& text, uint64_t tick) {
    bool found = false;
    ForEachKeyEntry(text, [&](const KeyEntry& entry) { found = found || (entry.letter != 0 && entry.tick >= tick); });
    return found;
}

}  // namespace port
