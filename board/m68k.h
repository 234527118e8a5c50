#pragma once
#include <cstdint>
#include <vector>

#include "board/m68k_bus.h"

class StateStream;

namespace korvex {

// Per-size tables shared by the interpreter and translated code: 0 byte, 1 word, 2 long.
inline constexpr uint32_t kSizeBytes[3] = {1, 2, 4};
inline constexpr uint32_t kSizeSign[3] = {0x80u, 0x8000u, 0x80000000u};
inline constexpr uint32_t kSizeMask[3] = {0xFFu, 0xFFFFu, 0xFFFFFFFFu};

uint16_t PackStatusRegister(uint8_t c, uint8_t v, uint8_t z, uint8_t n, uint8_t x, uint8_t s, uint8_t t,
                            uint8_t mask);

// A decoded effective address.
struct Operand {
    enum Kind : uint8_t { DataRegister, AddressRegister, Memory, ProgramMemory, Immediate };
    Kind kind = DataRegister;
    uint32_t value = 0;
};

// The 68000 as one plain record shared by the interpreter, the run loop and translated code.
// Field order is part of the contract with generated code.
struct M68K {
    uint32_t d[8] = {};
    uint32_t a[8] = {};
    uint32_t other_sp = 0;
    uint32_t pc = 0;
    // The eight flag bytes are adjacent: C V Z N X S T mask.
    uint8_t c = 0, v = 0, z = 0, n = 0, x = 0, s = 1, t = 0, mask = 7;
    uint8_t stopped = 0;
    uint64_t cycles = 0;
    uint64_t cycle_limit = 0;
    uint64_t idle_cycles = 0;
    uint32_t idle_pc = 0;
    uint32_t idle_sp = 0;
    uint32_t idle_byte = 0;
    uint8_t idle_armed = 0;
    uint32_t call_depth = 0;
    M68KBus* bus = nullptr;
    uint8_t* work_ram = nullptr;
    uint8_t* graphics_ram = nullptr;
    uint32_t graphics_ram_length = 0;
    const uint8_t* program = nullptr;
    const uint8_t* program_image = nullptr;
    uint32_t program_size = 0;
    uint8_t record_entries = 0;
    std::vector<uint32_t> recorded;
    uint64_t instruction_count = 0;
    uint32_t watch_low = 1, watch_high = 0;
    uint32_t instruction_address = 0;
    uint8_t pending_level = 0;
    uint32_t instruction_cycles = 0;
    uint8_t jumped = 0;

    void Reset(bool clear_registers);
    void Serialize(StateStream& stream);

    // The 16 registers as one array: d0-d7 then a0-a7 (MOVEM masks, index words).
    uint32_t& R(int index) { return index < 8 ? d[index] : a[index - 8]; }
};

}  // namespace korvex
