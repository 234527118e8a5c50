#include "board/machine.h"

namespace korvex {

// The Z80's address map: program ROM, banked window, shared RAM, QSound ports, Z80 RAM.
uint8_t Machine::Read(uint16_t address) {
    const auto& program = rom->sound_program;
    if (address < 0x8000) return address < program.size() ? program[address] : 0xFF;
    if (address < 0xC000) {
        size_t offset = size_t(z80_bank) * 0x4000 + address;
        return offset < program.size() ? program[offset] : 0xFF;
    }
    if (address < 0xD000) return shared_ram[address - 0xC000];
    if (address == 0xD007) return qsound.Status();
    if (address >= 0xF000) return z80_ram[address - 0xF000];
    return 0xFF;
}

void Machine::Write(uint16_t address, uint8_t value) {
    if (address < 0xC000) return;
    if (address < 0xD000) {
        shared_ram[address - 0xC000] = value;
        return;
    }
    if (address <= 0xD002) {
        qsound.WritePort(address - 0xD000, value);
        return;
    }
    if (address == 0xD003) {
        z80_bank = value & 0x0F;
        return;
    }
    if (address >= 0xF000) z80_ram[address - 0xF000] = value;
}

}  // namespace korvex
