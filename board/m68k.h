#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/m68k_bus.h"

class StateStream;

namespace korvex {

// Per-size tables shared by the interpreter and translated code: 0 byte, 1 word, 2 long.
inline constexpr uint32_t kSizeBytes[3] = {1, 2, 4};
inline constexpr uint32_t kSizeSign[3] = {0x80u, 0x8000u, 0x80000000u};
inline constexpr uint32_t kSizeMask[3] = {0xFFu, 0xFFFFu, 0xFFFFFFFFu};

// Bits of a status-register value that exist: T, S, the interrupt mask and X N Z V C.
inline constexpr uint16_t kStatusRegisterBits = 0xA71F;

uint16_t PackStatusRegister(uint8_t c, uint8_t v, uint8_t z, uint8_t n, uint8_t x, uint8_t s, uint8_t t,
                            uint8_t mask);

// A decoded effective address.
struct Operand {
    enum Kind : uint8_t { DataRegister, AddressRegister, Memory, ProgramMemory, Immediate };
    Kind kind = DataRegister;
    uint32_t value = 0;  // register number, address or immediate
};

// The 68000 as one plain record shared by the interpreter, the run loop and translated code.
// Field order is part of the contract with generated code.
struct M68K {
    uint32_t d[8] = {};
    uint32_t a[8] = {};  // a[7] is the stack pointer of the current state
    uint32_t other_sp = 0;  // user stack pointer while S is 1, supervisor stack pointer while S is 0
    uint32_t pc = 0;        // kept unmasked, masked at each access
    // The eight flag bytes are adjacent: C V Z N X S T mask. C V Z N may be stored as one
    // 32-bit value with C in the lowest byte.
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
    uint64_t handed_off_count = 0;  // instructions translated code gave to RunInstructionAt
    uint32_t watch_low = 1, watch_high = 0;  // inclusive; empty while low > high
    uint32_t instruction_address = 0;
    uint8_t pending_level = 0;
    uint32_t instruction_cycles = 0;
    uint8_t jumped = 0;

    // The 16 registers as one numbering: 0-7 d0-d7, 8-15 a0-a7 (MOVEM masks, index words).
    uint32_t& R(unsigned index) { return index < 8 ? d[index] : a[index & 7]; }

    void Reset(bool clear_registers);
    void Serialize(StateStream& stream);

    // Status register: packed from the flag bytes, written through kStatusRegisterBits.
    uint16_t StatusRegister() const { return PackStatusRegister(c, v, z, n, x, s, t, mask); }
    void SetStatusRegister(uint16_t value);
    void SetConditionCodes(uint16_t value);

    // Bus operations by 24-bit address (bit 0 already dropped for words), straight from the
    // bus's pages where it has them.
    [[gnu::always_inline]] uint8_t BusRead8(uint32_t address) {
        if (const uint8_t* page = bus->read_pages[address >> M68KBus::kPageShift])
            return page[address & M68KBus::kPageMask];
        return bus->Read8(address);
    }
    [[gnu::always_inline]] uint16_t BusRead16(uint32_t address) {
        if (const uint8_t* page = bus->read_pages[address >> M68KBus::kPageShift]) {
            const uint8_t* bytes = page + (address & M68KBus::kPageMask);
            return uint16_t(bytes[0] << 8 | bytes[1]);
        }
        return bus->Read16(address);
    }
    [[gnu::always_inline]] uint16_t BusFetch16(uint32_t address) {
        if (const uint8_t* page = bus->fetch_pages[address >> M68KBus::kPageShift]) {
            const uint8_t* bytes = page + (address & M68KBus::kPageMask);
            return uint16_t(bytes[0] << 8 | bytes[1]);
        }
        return bus->Fetch16(address);
    }
    [[gnu::always_inline]] void BusWrite8(uint32_t address, uint8_t value) {
        if (uint8_t* page = bus->write_pages[address >> M68KBus::kPageShift])
            page[address & M68KBus::kPageMask] = value;
        else
            bus->Write8(address, value);
    }
    [[gnu::always_inline]] void BusWrite16(uint32_t address, uint16_t value) {
        if (uint8_t* page = bus->write_pages[address >> M68KBus::kPageShift]) {
            uint8_t* bytes = page + (address & M68KBus::kPageMask);
            bytes[0] = uint8_t(value >> 8);
            bytes[1] = uint8_t(value);
        } else {
            bus->Write16(address, value);
        }
    }

    // Sized bus access (size 0 byte, 1 word, 2 long); 24-bit addresses, bit 0 dropped for words.
    [[gnu::always_inline]] uint32_t Read(uint32_t address, int size) {
        switch (size) {
            case 0: return BusRead8(address & 0xFFFFFF);
            case 1: return BusRead16(address & 0xFFFFFE);
            default: {
                uint32_t high = BusRead16(address & 0xFFFFFE);
                return high << 16 | BusRead16((address + 2) & 0xFFFFFE);
            }
        }
    }
    [[gnu::always_inline]] void Write(uint32_t address, int size, uint32_t value) {
        if (watch_low <= watch_high) WatchWrite(address, size, value);
        switch (size) {
            case 0: BusWrite8(address & 0xFFFFFF, uint8_t(value)); break;
            case 1: BusWrite16(address & 0xFFFFFE, uint16_t(value)); break;
            default:
                BusWrite16(address & 0xFFFFFE, uint16_t(value >> 16));
                BusWrite16((address + 2) & 0xFFFFFE, uint16_t(value));
                break;
        }
    }
    uint32_t Fetch(uint32_t address, int size);
    [[gnu::always_inline]] uint16_t NextWord() {
        uint16_t word = BusFetch16(pc & 0xFFFFFE);
        pc += 2;
        return word;
    }
    uint32_t NextLong() {
        uint32_t high = NextWord();
        return high << 16 | NextWord();
    }
    // Reports a write that meets the watched range, before the bus sees it.
    void WatchWrite(uint32_t address, int size, uint32_t value) const;
    void Push16(uint16_t word) {
        a[7] -= 2;
        Write(a[7], 1, word);
    }
    void Push32(uint32_t value) {
        a[7] -= 4;
        Write(a[7], 2, value);
    }
    uint16_t Pop16() {
        uint16_t word = BusRead16(a[7] & 0xFFFFFE);
        a[7] += 2;
        return word;
    }

    Operand DecodeAddress(int mode, int reg, int size);
    uint32_t ReadOperand(Operand operand, int size);
    void WriteOperand(Operand operand, int size, uint32_t value);

    // new_mask < 0 keeps the interrupt mask.
    void Exception(int vector, uint32_t return_address, int new_mask);
    void IllegalInstruction(uint16_t opcode, uint32_t address);
    bool CheckInterrupt() {
        if (pending_level != 7 && pending_level <= mask) return false;
        return TakeInterrupt();
    }
    bool TakeInterrupt();  // CheckInterrupt once the pending level is known to be taken
    uint32_t SubtractFlags(uint32_t a, uint32_t b, int size, bool with_x, bool z_kept, bool set_x) {
        uint32_t size_mask = kSizeMask[size];
        uint32_t sign = kSizeSign[size];
        // 64 bits wide so that the borrow shows in bit 8, 16 or 32.
        uint64_t difference = uint64_t(a & size_mask) - uint64_t(b & size_mask) - (with_x ? x : 0);
        uint32_t result = uint32_t(difference) & size_mask;
        c = uint8_t((difference >> (kSizeBytes[size] * 8)) & 1);
        if (set_x) x = c;
        v = ((a ^ b) & (a ^ result) & sign) != 0;
        n = (result & sign) != 0;
        z = z_kept ? uint8_t(z && result == 0) : uint8_t(result == 0);
        return result;
    }

    // Interpreter: Execute runs one fetched opcode, Step takes interrupts and the stopped
    // state into account, RunInstructionAt serves translated code.
    void Execute(uint16_t opcode);
    uint32_t Step();
    uint32_t RunInstructionAt(uint32_t address);

    // Run-time services (translated/): the record of computed-jump targets, idle skips for
    // rewrites, and running game routines to their return.
    void RecordEntry(uint32_t address);
    void ArmIdleSkip(uint64_t cycles, uint32_t byte_position);
    void RunUntilReturn();
    void CallGameRoutine(uint32_t address);
};

// Runs the game's routine at the address as a subroutine and returns when it has returned.
void CallGameRoutine(M68K& context, uint32_t address);

// Bytes in the 'M68K' save-state chunk, tag included.
inline constexpr size_t kM68KChunkBytes = 115;

}  // namespace korvex
