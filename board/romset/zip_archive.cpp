/*
 * Reads a zip's central directory into entries. The file's last 65558 bytes, or all of a shorter
 * file, are searched backward for the end record, whose fields locate the directory. The directory
 * is read in one piece and walked record by record. The walk stops at the stated count, at a
 * record without the entry signature, or at one whose fixed part or name would run past the
 * directory.
 */
#include "board/romset/zip_archive.h"

#include <algorithm>

#include "board/romset/input_file.h"
#include "board/romset/little_endian.h"

namespace korvex {
namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kEntrySignature = 0x02014B50;
constexpr uint64_t kEndRecordSize = 22;
constexpr uint64_t kEntryRecordSize = 46;
constexpr uint64_t kEndSearchWindow = 65558;  // the end record plus the longest comment

// Offset of the last end record in the window, or -1.
int64_t FindEndRecord(const std::vector<uint8_t>& window) {
    if (window.size() < kEndRecordSize) return -1;
    // Starts where a whole 22-byte record still fits, so the signature found nearest the end is
    // taken.
    for (int64_t at = int64_t(window.size() - kEndRecordSize); at >= 0; --at) {
        if (Le32(&window[size_t(at)]) == kEndSignature) return at;
    }
    return -1;
}

void WalkDirectory(const std::vector<uint8_t>& dir, uint32_t count, std::vector<ZipEntry>& entries) {
    uint64_t at = 0;
    while (at + kEntryRecordSize <= dir.size()) {
        const uint8_t* record = &dir[size_t(at)];
        if (Le32(record) != kEntrySignature) return;
        uint16_t name_length = Le16(record + 28);
        if (at + kEntryRecordSize + name_length > dir.size()) return;
        ZipEntry entry;
        entry.method = Le16(record + 10);
        entry.crc32 = Le32(record + 16);
        entry.compressed_size = Le32(record + 20);
        entry.uncompressed_size = Le32(record + 24);
        entry.local_header_offset = Le32(record + 42);
        entry.name.assign(reinterpret_cast<const char*>(record + kEntryRecordSize), name_length);
        entries.push_back(std::move(entry));
        if (entries.size() == count) return;
        // The next record follows the name, the extra field (length at 30) and the comment (length
        // at 32).
        at += kEntryRecordSize + name_length + Le16(record + 30) + Le16(record + 32);
    }
}

}  // namespace

bool ZipArchive::ReadZipDirectory(const std::string& zip_path) {
    path = zip_path;
    entries.clear();
    InputFile file;
    if (!file.Open(path)) return false;

    uint64_t window_size = std::min(file.Length(), kEndSearchWindow);
    std::vector<uint8_t> window;
    if (!file.ReadAt(file.Length() - window_size, window_size, window)) return false;
    int64_t end = FindEndRecord(window);
    if (end < 0) return false;

    const uint8_t* record = &window[size_t(end)];
    uint16_t count = Le16(record + 10);
    uint32_t dir_size = Le32(record + 12);
    uint32_t dir_offset = Le32(record + 16);
    std::vector<uint8_t> dir;
    // A directory that lies beyond the file's end is refused before anything is allocated for it.
    if (!file.ReadAt(dir_offset, dir_size, dir)) return false;
    // A count of 0 leaves entries empty and still succeeds.
    if (count != 0) WalkDirectory(dir, count, entries);
    return true;
}

}  // namespace korvex
