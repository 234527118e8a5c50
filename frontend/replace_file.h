#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// Writes `bytes` to a new file beside `path` and renames it over `path`, so the old file
// stays whole until the new one is complete. A missing folder is not made. False when the
// file could not be written; nothing is left behind then.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace port
