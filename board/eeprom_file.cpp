#include "board/eeprom_file.h"

namespace korvex {

bool LoadEepromFile(Eeprom& eeprom, std::span<const uint8_t> bytes) {
    if (bytes.size() != kEepromFileSize) return false;
    for (uint32_t k = 0; k < Eeprom::kWordCount; k++)
        eeprom.words[k] = uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8));
    return true;
}

std::vector<uint8_t> EepromFileBytes(Eeprom const& eeprom) {
    std::vector<uint8_t> bytes(kEepromFileSize);
    for (uint32_t k = 0; k < Eeprom::kWordCount; k++) {
        bytes[2 * k] = uint8_t(eeprom.words[k]);
        bytes[2 * k + 1] = uint8_t(eeprom.words[k] >> 8);
    }
    return bytes;
}

}  // namespace korvex
