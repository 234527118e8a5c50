#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// True when the file opened and all of it was read into `bytes`. It is opened without waiting
// for a writer, so a FIFO nobody writes reads as empty. A file longer than `limit` bytes is not
// read and gives false. When a file is there but could not be read, `why` (when given) says why
// in strerror words; it is left empty when there is no such file.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, std::string* why = nullptr);

}  // namespace port
