#include "board/machine.h"

namespace korvex {

// The 68000's hot ranges: work RAM, program and graphics RAM are served here with plain
// comparisons; every other address goes to the I/O registers. The same ranges (and the program
// image) are also reached straight through the pages MapDirectPages sets: a rule of their own
// here must take them out of the pages.
namespace {

constexpr uint32_t kWorkRamStart = Machine::kWorkRamStart;
constexpr uint32_t kWorkRamMask = 0xFFFF;
constexpr uint32_t kProgramEnd = Machine::kProgramEnd;
constexpr uint32_t kGraphicsRamStart = Machine::kGraphicsRamStart;

inline uint16_t WordAt(const uint8_t* bytes) { return uint16_t((bytes[0] << 8) | bytes[1]); }

inline void StoreWord(uint8_t* bytes, uint16_t value) {
    bytes[0] = uint8_t(value >> 8);
    bytes[1] = uint8_t(value);
}

// Beyond the end of the set's program files the program window reads all ones.
inline uint16_t ProgramWord(std::vector<uint8_t> const& program, uint32_t address) {
    return address + 1 < program.size() ? WordAt(program.data() + address) : 0xFFFF;
}

inline bool InGraphicsRam(uint32_t address) { return address - kGraphicsRamStart < Machine::kGraphicsRamSize; }

}  // namespace

uint8_t Machine::Read8(uint32_t address) {
    if (address >= kWorkRamStart) return work_ram[address & kWorkRamMask];
    if (address < kProgramEnd) return address < rom->program.size() ? rom->program[address] : 0xFF;
    if (InGraphicsRam(address)) return graphics_ram[address - kGraphicsRamStart];
    uint16_t word = ReadIo(address & ~1u);
    return (address & 1) != 0 ? uint8_t(word) : uint8_t(word >> 8);
}

// Word accesses use the even address of the word, so no word straddles the end of a memory.
uint16_t Machine::Read16(uint32_t address) {
    address &= ~1u;
    if (address >= kWorkRamStart) return WordAt(work_ram.data() + (address & kWorkRamMask));
    if (address < kProgramEnd) return ProgramWord(rom->program, address);
    if (InGraphicsRam(address)) return WordAt(graphics_ram.data() + (address - kGraphicsRamStart));
    return ReadIo(address);
}

void Machine::Write8(uint32_t address, uint8_t value) {
    if (address >= kWorkRamStart) {
        work_ram[address & kWorkRamMask] = value;
    } else if (InGraphicsRam(address)) {
        graphics_ram[address - kGraphicsRamStart] = value;
    } else if ((address & 1) != 0) {
        WriteIo(address & ~1u, value, 0x00FF);
    } else {
        WriteIo(address, uint16_t(value << 8), 0xFF00);
    }
}

// Program writes fall through to the I/O side, where nothing answers them.
void Machine::Write16(uint32_t address, uint16_t value) {
    address &= ~1u;
    if (address >= kWorkRamStart) {
        StoreWord(work_ram.data() + (address & kWorkRamMask), value);
    } else if (InGraphicsRam(address)) {
        StoreWord(graphics_ram.data() + (address - kGraphicsRamStart), value);
    } else {
        WriteIo(address, value, 0xFFFF);
    }
}

// Program space: the image the loader prepared for instruction fetches, then the data map.
uint16_t Machine::Fetch16(uint32_t address) {
    address &= ~1u;
    if (address + 1 < rom->program_image.size()) return WordAt(rom->program_image.data() + address);
    return Read16(address);
}

}  // namespace korvex
