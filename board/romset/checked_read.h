#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "board/romset/checked_bytes.h"

namespace korvex {

// Files up to this long are kept while they are checked, so that an ordinary set is read once;
// a longer one is only checked on its first reading.
inline constexpr uint64_t kKeptWhileChecking = 16 << 20;

enum class CheckedRead { kHeld, kUnreadable, kWrongCrc32, kNoMemory };

// Reads a file of `size` bytes through `read` (which passes it whole, from its start, to the
// CheckedBytes it is given) and holds it in `out` only once its CRC32 proved to be `crc32`
// (0: taken unchecked). A file longer than kKeptWhileChecking is read a second time, once it
// matched. `found` is the CRC32 the file has when it was read whole.
CheckedRead ReadChecked(uint64_t size, uint32_t crc32, const std::function<bool(CheckedBytes&)>& read,
                        std::vector<uint8_t>& out, uint32_t& found);

}  // namespace korvex
