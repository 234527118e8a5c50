/*
 * Holds a file only after its CRC-32 has matched. A large file with a CRC is first hashed through
 * scratch room, then read again into `out`; any other file is kept on its only reading.
 */
#include "board/romset/checked_read.h"

#include <new>

namespace korvex {

CheckedRead ReadChecked(uint64_t size, uint32_t crc32, const std::function<bool(CheckedBytes&)>& read,
                        std::vector<uint8_t>& out, uint32_t& found) {
    out.clear();
    try {
        // A 32 MiB file with a CRC is read twice, while a 1 MiB file, or any file with CRC 0, is
        // read once straight into out.
        const bool check_first = crc32 != 0 && size > kKeptWhileChecking;
        CheckedBytes checked(check_first ? nullptr : &out);
        if (!read(checked)) return CheckedRead::kUnreadable;
        found = checked.Crc32();
        if (crc32 != 0 && found != crc32) return CheckedRead::kWrongCrc32;
        if (!check_first) return CheckedRead::kHeld;
        // Proven: now it is worth its memory.
        out.reserve(size_t(size));
        CheckedBytes held(&out);
        return read(held) ? CheckedRead::kHeld : CheckedRead::kUnreadable;
    } catch (const std::bad_alloc&) {
        // Assigning an empty vector gives back its memory, which clear would keep.
        out = std::vector<uint8_t>();
        return CheckedRead::kNoMemory;
    }
}

}  // namespace korvex
