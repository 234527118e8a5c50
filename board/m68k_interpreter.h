#pragma once
#include <cstdint>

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

constexpr uint32_t SignExtend(uint32_t value, int size) {
    if (size == 0) return uint32_t(int32_t(int8_t(value)));
    if (size == 1) return uint32_t(int32_t(int16_t(value)));
    return value;
}

// Flags: N and Z from the result, V and C cleared.
void SetLogicFlags(M68K& cpu, uint32_t result, int size);
// destination + source (+ X), setting X C V N Z; with X, Z can only be cleared.
uint32_t AddWithFlags(M68K& cpu, uint32_t source, uint32_t destination, int size, bool with_x);
// Condition field of Bcc, DBcc and Scc.
bool Condition(M68K const& cpu, int condition);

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
