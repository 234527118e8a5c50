/*
 * Lays out a 64 KiB 68000 image in big-endian words: reset runs a branch to itself, and vectors 2
 * to 63 all reach a handler that counts interrupts in d7, so tests can patch their own code over
 * it.
 */
#include "common/test_program.h"

TestProgram::TestProgram() {
    Long(0, kStack);
    Long(4, kStart);
    for (uint32_t vector = 2; vector < 64; ++vector) Long(vector * 4, kHandler);
    Words(kHandler, {op::kAddqD7, op::kRte});
    Words(kStart, {op::kBraSelf});
}

void TestProgram::Long(uint32_t address, uint32_t value) {
    // High word first, so kStack 0xFFFF00 lands at bytes 0 to 3 as 00 FF FF 00.
    Words(address, {uint16_t(value >> 16), uint16_t(value)});
}

void TestProgram::Words(uint32_t address, std::initializer_list<uint16_t> words) {
    for (uint16_t word : words) {
        bytes[address] = uint8_t(word >> 8);
        bytes[address + 1] = uint8_t(word);
        address += 2;
    }
}

korvex::RomSet TestProgram::Rom() const {
    korvex::RomSet rom;
    rom.program = bytes;
    rom.program_image = bytes;
    return rom;
}

korvex::RomSet TestProgram::RomWithDriver(const SoundProgramFixture& sound) const {
    korvex::RomSet rom = Rom();
    rom.sound_program = sound.bytes;
    return rom;
}

// rom is declared before machine, so it is built first and outlives the Machine that is given it.
TestBoard::TestBoard(const TestProgram& program)
    : rom(program.Rom()), machine(std::make_unique<korvex::Machine>(rom)) {}
