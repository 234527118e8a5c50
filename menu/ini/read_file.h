#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace ornast {

// Opens a file to read without waiting for a writer: a FIFO that nobody writes reads as an
// empty file, one with a writer (a shell's <(...)) reads as usual. -1 with errno set when it
// cannot be opened.
int open_to_read(const std::filesystem::path& path);

// What reading a whole file came to: read, nothing there (no such file, or a part of the path
// is a file), or there and not readable (no permission, a folder, a read error, longer than the
// caller takes).
enum class ReadOutcome { read, missing, failed };

// Reads the whole file into `contents` (emptied first). A file longer than `limit` bytes is
// not read. On failure `why` holds the reason, as strerror words ("Permission denied").
ReadOutcome read_file(const std::filesystem::path& path, size_t limit, std::string& contents, std::string& why);

}  // namespace ornast
