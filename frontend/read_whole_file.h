#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// True when the file opened and all of it was read into `bytes`; `bytes` is left alone
// when the file cannot be opened.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace port
