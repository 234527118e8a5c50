#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "board/machine.h"

// A board built on a small in-memory set. The program region holds the reset vectors
// (stack 0xFF8000, start 0x000400); the program image starts as a copy of it.
struct MapBoard {
    explicit MapBoard(size_t program_size = 0x2000) {
        rom.program.assign(program_size, 0);
        uint8_t const vectors[8] = {0x00, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x04, 0x00};
        for (size_t i = 0; i < sizeof(vectors); i++) rom.program[i] = vectors[i];
        rom.program_image = rom.program;
        machine = std::make_unique<korvex::Machine>(rom);
    }

    // Rebuilds the board after the test changed the set's regions.
    void Rebuild() { machine = std::make_unique<korvex::Machine>(rom); }

    korvex::RomSet rom;
    std::unique_ptr<korvex::Machine> machine;
};
