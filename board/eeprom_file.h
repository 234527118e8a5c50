#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/eeprom.h"

namespace korvex {

// The EEPROM file: the 64 words as exactly 128 bytes, word k at bytes 2k (low) and 2k + 1 (high).
inline constexpr size_t kEepromFileSize = Eeprom::kWordCount * 2;

// Copies the file's words into the chip only when the file is exactly 128 bytes; returns whether it did.
bool LoadEepromFile(Eeprom& eeprom, std::span<const uint8_t> bytes);

// Why what stands at `path` is no EEPROM file ("is 64 bytes long, not 128", "is not a regular
// file"); empty when it is a regular file of exactly 128 bytes, an empty file, or nothing is
// there yet.
std::string EepromFileMisfit(const std::string& path);

// The 128 bytes of the file for the chip's words.
std::vector<uint8_t> EepromFileBytes(Eeprom const& eeprom);

}  // namespace korvex
