#pragma once
#include <cstdint>

class StateStream;

namespace korvex {

// The board's 93C46-type serial EEPROM in its 16-bit organisation: 64 settings words.
class Eeprom {
public:
    Eeprom();
    void Serialize(StateStream& stream);

    uint16_t words[64];
    uint8_t dirty = 0;
};

}  // namespace korvex
