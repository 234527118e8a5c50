#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// Adds the addresses a processor recorded to an entries file for the translator: one
// address a line in `digits` upper-case hexadecimal digits, ascending, after a comment
// line. The file is rewritten only when something is new or it held no entries; then
// "entries: N new (T in PATH)" goes to standard error, also when it cannot be written.
void MergeEntriesFile(const std::string& path, const std::vector<uint32_t>& recorded, int digits);

}  // namespace port
