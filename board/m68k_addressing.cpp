/*
 * Turns the mode and register fields of an effective address into an Operand, then reads or writes
 * through it. DecodeAddress takes any extension words from pc and applies postincrement or
 * predecrement at once, so it must run once per operand, before ReadOperand or WriteOperand. The
 * pc-relative modes give ProgramMemory, which is read through program fetches and ignored on
 * writes.
 */
#include "board/m68k.h"

namespace korvex {

namespace {

// Index register of a brief extension word: bit 15 address/data, bits 12-14 the register,
// bit 11 long (else the sign-extended low word).
uint32_t IndexValue(M68K& cpu, uint16_t extension) {
    // extension >> 12 is 0-15, the numbering R uses, so bit 15 picks a0-a7 over d0-d7.
    uint32_t value = cpu.R(extension >> 12);
    if (!(extension & 0x0800)) value = uint32_t(int32_t(int16_t(value)));
    return value;
}

uint32_t BriefDisplacement(M68K& cpu, uint32_t base, uint16_t extension) {
    // The address is base plus the sign-extended low byte plus the index. For example, base 0x1000
    // with extension 0x20FE and d2 = 5 gives 0x1000 - 2 + 5 = 0x1003.
    return base + uint32_t(int32_t(int8_t(extension & 0xFF))) + IndexValue(cpu, extension);
}

}  // namespace

Operand M68K::DecodeAddress(int mode, int reg, int size) {
    // A byte step through a7 keeps the stack word-aligned.
    uint32_t step = (size == 0 && reg == 7) ? 2 : kSizeBytes[size];
    switch (mode) {
        case 0: return {Operand::DataRegister, uint32_t(reg)};
        case 1: return {Operand::AddressRegister, uint32_t(reg)};
        case 2: return {Operand::Memory, a[reg]};
        case 3: {
            uint32_t address = a[reg];
            a[reg] += step;
            return {Operand::Memory, address};
        }
        case 4: a[reg] -= step; return {Operand::Memory, a[reg]};
        case 5: {
            uint32_t base = a[reg];
            return {Operand::Memory, base + uint32_t(int32_t(int16_t(NextWord())))};
        }
        case 6: {
            uint32_t base = a[reg];
            return {Operand::Memory, BriefDisplacement(*this, base, NextWord())};
        }
        default: break;
    }
    switch (reg) {
        case 0: return {Operand::Memory, uint32_t(int32_t(int16_t(NextWord())))};
        case 1: return {Operand::Memory, NextLong()};
        case 2: {
            // base is read before NextWord advances pc, so it is the address of the extension word
            // itself.
            uint32_t base = pc;
            return {Operand::ProgramMemory, base + uint32_t(int32_t(int16_t(NextWord())))};
        }
        case 3: {
            uint32_t base = pc;
            return {Operand::ProgramMemory, BriefDisplacement(*this, base, NextWord())};
        }
        default:
            if (size == 2) return {Operand::Immediate, NextLong()};
            // A word immediate fills a whole extension word; a byte immediate keeps only the low
            // byte of its word.
            return {Operand::Immediate, NextWord() & kSizeMask[size]};
    }
}

uint32_t M68K::ReadOperand(Operand operand, int size) {
    switch (operand.kind) {
        case Operand::DataRegister: return d[operand.value] & kSizeMask[size];
        case Operand::AddressRegister: return a[operand.value] & kSizeMask[size];
        case Operand::Memory: return Read(operand.value, size);
        case Operand::ProgramMemory: return Fetch(operand.value, size);
        case Operand::Immediate: return operand.value;
    }
    return 0;
}

void M68K::WriteOperand(Operand operand, int size, uint32_t value) {
    switch (operand.kind) {
        case Operand::DataRegister: {
            uint32_t keep = ~kSizeMask[size];
            // A data-register write replaces only the low byte or word and keeps the upper bits,
            // while an address-register write takes all 32 bits.
            d[operand.value] = (d[operand.value] & keep) | (value & kSizeMask[size]);
            break;
        }
        case Operand::AddressRegister: a[operand.value] = value; break;
        case Operand::Memory: Write(operand.value, size, value); break;
        case Operand::ProgramMemory:
        case Operand::Immediate: break;
    }
}

}  // namespace korvex
