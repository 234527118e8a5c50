#include "board/eeprom.h"

#include "board/state_stream.h"

namespace korvex {

Eeprom::Eeprom() {
    for (auto& word : words) word = 0xFFFF;
}

void Eeprom::Serialize(StateStream& stream) { stream.Tag(MakeTag('E', 'E', 'P', 'R')); }

}  // namespace korvex
