#include "board/machine.h"

namespace korvex {

// Placeholder map: program region and work RAM only, everything else unmapped.
uint8_t Machine::Read8(uint32_t address) {
    address &= 0xFFFFFF;
    if (address >= 0xFF0000) return work_ram[address - 0xFF0000];
    if (address < rom->program.size()) return rom->program[address];
    return 0xFF;
}

uint16_t Machine::Read16(uint32_t address) {
    address &= 0xFFFFFE;
    return uint16_t((Read8(address) << 8) | Read8(address + 1));
}

void Machine::Write8(uint32_t address, uint8_t value) {
    address &= 0xFFFFFF;
    if (address >= 0xFF0000) work_ram[address - 0xFF0000] = value;
}

void Machine::Write16(uint32_t address, uint16_t value) {
    address &= 0xFFFFFE;
    Write8(address, uint8_t(value >> 8));
    Write8(address + 1, uint8_t(value));
}

uint16_t Machine::Fetch16(uint32_t address) {
    address &= 0xFFFFFE;
    if (address + 1 < rom->program_image.size())
        return uint16_t((rom->program_image[address] << 8) | rom->program_image[address + 1]);
    return Read16(address);
}

void Machine::AcknowledgeInterrupt(int level) { (void)level; }

uint16_t Machine::ReadIo(uint32_t address) {
    (void)address;
    return 0xFFFF;
}

void Machine::WriteIo(uint32_t address, uint16_t value, uint16_t byte_mask) {
    (void)address;
    (void)value;
    (void)byte_mask;
}

}  // namespace korvex
