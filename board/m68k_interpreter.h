#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

#include "board/m68k.h"
#include "board/m68k_timing.h"

// Internals of the 68000 interpreter, shared by its group files. Each Execute* function runs
// one opcode of its group on a context whose pc is past the opcode word.
namespace korvex::interp {

// Opcode fields.
constexpr int Rx(uint16_t op) { return (op >> 9) & 7; }
constexpr int Ry(uint16_t op) { return op & 7; }
constexpr int Mode(uint16_t op) { return (op >> 3) & 7; }
constexpr int Size(uint16_t op) { return (op >> 6) & 3; }
constexpr timing::Ea EaOf(uint16_t op) { return timing::EaOf(Mode(op), Ry(op)); }
// The same where the handler is made for one mode: a constant below mode 7.
template <int kMode>
constexpr timing::Ea EaOf(uint16_t op) { return timing::EaOf(kMode, Ry(op)); }

constexpr uint32_t SignExtend(uint32_t value, int size) {
    if (size == 0) return uint32_t(int32_t(int8_t(value)));
    if (size == 1) return uint32_t(int32_t(int16_t(value)));
    return value;
}

// Flags: N and Z from the result, V and C cleared.
inline void SetLogicFlags(M68K& cpu, uint32_t result, int size) {
    result &= kSizeMask[size];
    cpu.n = (result & kSizeSign[size]) != 0;
    cpu.z = result == 0;
    cpu.v = 0;
    cpu.c = 0;
}
// destination + source (+ X), setting X C V N Z; with X, Z can only be cleared.
inline uint32_t AddWithFlags(M68K& cpu, uint32_t source, uint32_t destination, int size, bool with_x) {
    uint32_t size_mask = kSizeMask[size];
    uint32_t sign = kSizeSign[size];
    source &= size_mask;
    destination &= size_mask;
    uint64_t sum = uint64_t(source) + destination + (with_x ? cpu.x : 0);
    uint32_t result = uint32_t(sum) & size_mask;
    cpu.c = cpu.x = sum > size_mask;
    cpu.v = ((source ^ result) & (destination ^ result) & sign) != 0;
    cpu.n = (result & sign) != 0;
    cpu.z = with_x ? uint8_t(cpu.z && result == 0) : uint8_t(result == 0);
    return result;
}
// Condition field of Bcc, DBcc and Scc.
inline bool Condition(M68K const& cpu, int condition) {
    switch (condition & 15) {
        case 0: return true;
        case 1: return false;
        case 2: return !cpu.c && !cpu.z;
        case 3: return cpu.c || cpu.z;
        case 4: return !cpu.c;
        case 5: return cpu.c;
        case 6: return !cpu.z;
        case 7: return cpu.z;
        case 8: return !cpu.v;
        case 9: return cpu.v;
        case 10: return !cpu.n;
        case 11: return cpu.n;
        case 12: return cpu.n == cpu.v;
        case 13: return cpu.n != cpu.v;
        case 14: return !cpu.z && cpu.n == cpu.v;
        default: return cpu.z || cpu.n != cpu.v;
    }
}

// Operands with the addressing mode known when the handler is built: modes 0-6 are decoded,
// read and written in line, exactly as M68K::DecodeAddress, ReadOperand and WriteOperand do;
// mode 7 (chosen by the register field) takes those general routines.
template <int kMode, int kSize>
[[gnu::always_inline]] inline Operand DecodeOperand(M68K& cpu, int reg) {
    if constexpr (kMode == 0) {
        return {Operand::DataRegister, uint32_t(reg)};
    } else if constexpr (kMode == 1) {
        return {Operand::AddressRegister, uint32_t(reg)};
    } else if constexpr (kMode == 2) {
        return {Operand::Memory, cpu.a[reg]};
    } else if constexpr (kMode == 3 || kMode == 4) {
        // A byte step through a7 keeps the stack word-aligned.
        const uint32_t step = (kSize == 0 && reg == 7) ? 2 : kSizeBytes[kSize];
        if constexpr (kMode == 3) {
            const uint32_t address = cpu.a[reg];
            cpu.a[reg] += step;
            return {Operand::Memory, address};
        } else {
            cpu.a[reg] -= step;
            return {Operand::Memory, cpu.a[reg]};
        }
    } else if constexpr (kMode == 5) {
        const uint32_t base = cpu.a[reg];
        return {Operand::Memory, base + uint32_t(int32_t(int16_t(cpu.NextWord())))};
    } else {
        return cpu.DecodeAddress(kMode, reg, kSize);
    }
}

template <int kMode, int kSize>
[[gnu::always_inline]] inline uint32_t ReadOperand(M68K& cpu, Operand operand) {
    if constexpr (kMode == 0) return cpu.d[operand.value] & kSizeMask[kSize];
    else if constexpr (kMode == 1) return cpu.a[operand.value] & kSizeMask[kSize];
    else if constexpr (kMode < 7) return cpu.Read(operand.value, kSize);
    else return cpu.ReadOperand(operand, kSize);
}

template <int kMode, int kSize>
[[gnu::always_inline]] inline void WriteOperand(M68K& cpu, Operand operand, uint32_t value) {
    if constexpr (kMode == 0) {
        cpu.d[operand.value] = (cpu.d[operand.value] & ~kSizeMask[kSize]) | (value & kSizeMask[kSize]);
    } else if constexpr (kMode == 1) {
        cpu.a[operand.value] = value;
    } else if constexpr (kMode < 7) {
        cpu.Write(operand.value, kSize, value);
    } else {
        cpu.WriteOperand(operand, kSize, value);
    }
}

// One handler per opcode: Execute looks the opcode up and calls it.
using Handler = void (*)(M68K& cpu, uint16_t op);
inline constexpr int kOpcodes = 0x10000;

// Calls make(std::integral_constant<int, v>) for v = 0 .. kCount - 1: the table builders use it
// to instantiate one handler per form of an opcode field.
template <typename Make, int... kValues>
constexpr void ForEachValue(Make&& make, std::integer_sequence<int, kValues...>) {
    (make(std::integral_constant<int, kValues>{}), ...);
}
template <int kCount, typename Make>
constexpr void ForEach(Make&& make) {
    ForEachValue(make, std::make_integer_sequence<int, kCount>{});
}

// Each group puts its specialised handlers into the table over the group's general one.
void AddMoveHandlers(Handler* table);
void AddAluHandlers(Handler* table);
void AddQuickHandlers(Handler* table);  // lines 5 and 6
void AddShiftHandlers(Handler* table);
void AddMultiplyHandlers(Handler* table);
void AddMiscellaneousHandlers(Handler* table);

inline void NotRun(M68K& cpu, uint16_t op) { cpu.IllegalInstruction(op, cpu.instruction_address); }

void ExecuteImmediateAndBits(M68K& cpu, uint16_t op);  // line 0
void ExecuteMove(M68K& cpu, uint16_t op);              // lines 1-3
void ExecuteMoveQuick(M68K& cpu, uint16_t op);         // line 7
void ExecuteMiscellaneous(M68K& cpu, uint16_t op);     // line 4
void ExecuteQuickAndConditions(M68K& cpu, uint16_t op);  // line 5
void ExecuteBranch(M68K& cpu, uint16_t op);            // line 6
void ExecuteOrDivide(M68K& cpu, uint16_t op);          // line 8
void ExecuteAddSubtract(M68K& cpu, uint16_t op);       // lines 9 and 13
void ExecuteCompareEor(M68K& cpu, uint16_t op);        // line 11
void ExecuteAndMultiply(M68K& cpu, uint16_t op);       // line 12
void ExecuteShift(M68K& cpu, uint16_t op);             // line 14

// Multiply, divide and decimal arithmetic, reached from the groups above.
void Multiply(M68K& cpu, uint16_t op, bool is_signed);
void Divide(M68K& cpu, uint16_t op, bool is_signed);
void DecimalAddSubtract(M68K& cpu, uint16_t op, bool subtract);  // ABCD, SBCD
void NegateDecimal(M68K& cpu, uint16_t op);                      // NBCD

}  // namespace korvex::interp
