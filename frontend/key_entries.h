#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace port {

// One entry TICK:KEY of the --keys text. `letter` is 0 when nothing follows the ':'.
struct KeyEntry {
    uint64_t tick = 0;
    char letter = 0;
    std::string argument;  // after the letter, up to the next ',' or the end
};

// Walks the entries in the order written; a missing ':' ends the walk.
void ForEachKeyEntry(const std::string& text, const std::function<void(const KeyEntry&)>& visit);

// Whether some entry is due at `tick` or later.
bool KeyEntriesFrom(const std::string& text, uint64_t tick);

}  // namespace port
