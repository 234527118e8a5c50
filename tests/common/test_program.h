#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "board/machine.h"
#include "board/romset/rom_set.h"
#include "common/sound_program_fixture.h"

// A small 68000 program laid out word by word, and a board built on it.
struct TestProgram {
    static constexpr uint32_t kStart = 0x400;
    static constexpr uint32_t kHandler = 0x600;  // every interrupt: addq.l #1,d7; rte
    static constexpr uint32_t kStack = 0xFFFF00;

    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x10000, 0);

    TestProgram();
    void Long(uint32_t address, uint32_t value);
    void Words(uint32_t address, std::initializer_list<uint16_t> words);
    korvex::RomSet Rom() const;
    // The same set with a sound program in the layout the hand-written sound driver knows, so a
    // board built on it has a driver.
    korvex::RomSet RomWithDriver(const SoundProgramFixture& sound = SoundProgramFixture{}) const;
};

// The sound program text the sound driver recognises.
inline constexpr char kDriverVersionText[] = "2.01b /KELT      1996  /APRIL";

// Keeps the set alive as long as the board.
struct TestBoard {
    korvex::RomSet rom;
    std::unique_ptr<korvex::Machine> machine;

    explicit TestBoard(const TestProgram& program);
    korvex::M68K& cpu() { return machine->m68k; }
};

namespace op {
inline constexpr uint16_t kNop = 0x4E71;
inline constexpr uint16_t kRts = 0x4E75;
inline constexpr uint16_t kRte = 0x4E73;
inline constexpr uint16_t kStop = 0x4E72;     // followed by the new status register
inline constexpr uint16_t kBraSelf = 0x60FE;  // bra.s to itself
inline constexpr uint16_t kAddqD0 = 0x5280;   // addq.l #1,d0
inline constexpr uint16_t kAddqD7 = 0x5287;   // addq.l #1,d7
inline constexpr uint16_t kJmpA0 = 0x4ED0;    // jmp (a0)
}  // namespace op
