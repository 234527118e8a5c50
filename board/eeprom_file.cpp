/*
 * Converts between the chip's 64 words and the 128-byte file, low byte first, and checks what
 * stands at a path before it is taken as such a file.
 */
#include "board/eeprom_file.h"

#include <filesystem>
#include <system_error>

namespace korvex {

bool LoadEepromFile(Eeprom& eeprom, std::span<const uint8_t> bytes) {
    // Any other length leaves every word as it was, so a short or long file never loads only part
    // of the chip.
    if (bytes.size() != kEepromFileSize) return false;
    for (uint32_t k = 0; k < Eeprom::kWordCount; k++)
        eeprom.words[k] = uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    return true;
}

std::string EepromFileMisfit(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status there = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(there)) return "";
    if (!std::filesystem::is_regular_file(there)) return "is not a regular file";
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A size that cannot be read counts like nothing there, so no reason is given for it.
    if (error || size == kEepromFileSize || size == 0) return "";  // an empty file holds nothing to keep
    return "is " + std::to_string(size) + " bytes long, not " + std::to_string(kEepromFileSize);
}

std::vector<uint8_t> EepromFileBytes(Eeprom const& eeprom) {
    std::vector<uint8_t> bytes(kEepromFileSize);
    for (uint32_t k = 0; k < Eeprom::kWordCount; k++) {
        // Word 0x1234 becomes byte 0x34 at 2k and byte 0x12 at 2k + 1.
        bytes[2 * k] = uint8_t(eeprom.words[k]);
        bytes[2 * k + 1] = uint8_t(eeprom.words[k] >> 8);
    }
    return bytes;
}

}  // namespace korvex
