#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace port {

// Writes the parts, one after another, to a new file beside `path` and renames it over
// `path`, so the old file stays whole until the new one is complete. A missing folder is
// not made. False with "cannot write PATH: why" when the file could not be written;
// nothing is left behind then.
bool ReplaceFile(const std::string& path, std::span<const std::string_view> parts, std::string& message);
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& message);
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& message);

}  // namespace port
