#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// True when the file opened and all of it was read into `bytes`; `bytes` is left alone
// when the file cannot be opened. A file longer than `limit` bytes (a folder reports a
// length near 2^63) is not read and gives false.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit);

}  // namespace port
