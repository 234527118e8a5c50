#pragma once
#include <bit>
#include <cstdint>

// The cycle charge of every 68000 instruction form. The interpreter adds these and the translator
// writes the same numbers into generated code, so this is the only place they are kept.
// Sizes: 0 byte, 1 word, 2 long. "Register" operands are data or address registers.
namespace korvex::timing {

// Operand forms in the column order of the tables below.
enum class Ea : uint8_t {
    DataRegister,
    AddressRegister,
    Indirect,         // (An)
    PostIncrement,    // (An)+
    PreDecrement,     // -(An)
    Displacement,     // d16(An)
    Indexed,          // d8(An,Xn)
    AbsoluteWord,     // abs.W
    AbsoluteLong,     // abs.L
    PcDisplacement,   // d16(PC)
    PcIndexed,        // d8(PC,Xn)
    Immediate,        // #imm
};
inline constexpr int kEaForms = 12;

// Mode 7 with register 5, 6 or 7 decodes as an immediate and is charged as one.
constexpr Ea EaOf(int mode, int reg) {
    if (mode < 7) return Ea(mode);
    return reg <= 3 ? Ea(7 + reg) : Ea::Immediate;
}
constexpr bool IsRegister(Ea ea) { return ea == Ea::DataRegister || ea == Ea::AddressRegister; }

// Effective-address charge: row 0 byte and word operands, row 1 long operands.
inline constexpr uint8_t kEaCycles[2][kEaForms] = {
    {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4},
    {0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8},
};
constexpr uint32_t EaCycles(int size, Ea ea) { return kEaCycles[size == 2 ? 1 : 0][int(ea)]; }

// Instructions that take an address; 0 where the 68000 does not allow the form.
inline constexpr uint8_t kLea[kEaForms] = {0, 0, 4, 0, 0, 8, 12, 8, 12, 8, 12, 0};
inline constexpr uint8_t kPea[kEaForms] = {0, 0, 12, 0, 0, 16, 20, 16, 20, 16, 20, 0};
inline constexpr uint8_t kJmp[kEaForms] = {0, 0, 8, 0, 0, 10, 14, 10, 12, 10, 14, 0};
inline constexpr uint8_t kJsr[kEaForms] = {0, 0, 16, 0, 0, 18, 22, 18, 20, 18, 22, 0};
inline constexpr uint8_t kMovemToRegisters[kEaForms] = {0, 0, 16, 12, 0, 20, 22, 20, 24, 20, 22, 0};
inline constexpr uint8_t kMovemToMemory[kEaForms] = {0, 0, 8, 0, 8, 12, 14, 12, 16, 0, 0, 0};

constexpr uint32_t Lea(Ea ea) { return kLea[int(ea)]; }
constexpr uint32_t Pea(Ea ea) { return kPea[int(ea)]; }
constexpr uint32_t Jmp(Ea ea) { return kJmp[int(ea)]; }
constexpr uint32_t Jsr(Ea ea) { return kJsr[int(ea)]; }
// MOVEM: the base of the form plus 4 per word register or 8 per long register moved.
constexpr uint32_t Movem(bool to_registers, int size, Ea ea, int registers) {
    uint32_t base = to_registers ? kMovemToRegisters[int(ea)] : kMovemToMemory[int(ea)];
    return base + uint32_t(registers) * (size == 2 ? 8 : 4);
}

// Data movement.
constexpr uint32_t Move(int size, Ea source, Ea destination) {
    return 4 + EaCycles(size, source) + EaCycles(size, destination);
}
constexpr uint32_t MoveAddress(int size, Ea source) { return 4 + EaCycles(size, source); }  // MOVEA
inline constexpr uint32_t kMoveQuick = 4;                                                     // MOVEQ
constexpr uint32_t MovePeripheral(int size) { return size == 2 ? 24 : 16; }                  // MOVEP
inline constexpr uint32_t kExchange = 6;                                                      // EXG
// MOVE USP, SWAP, EXT, NOP, STOP.
inline constexpr uint32_t kSimple = 4;

// ADD, SUB, AND, OR with Dn as destination.
constexpr uint32_t AluToRegister(int size, Ea source) {
    return (size == 2 ? 6 : 4) + EaCycles(size, source);
}
// ADD, SUB, AND, OR with Dn as source; EOR, whose destination may be a data register too.
constexpr uint32_t AluToOperand(int size, Ea destination) {
    return (size == 2 ? 12 : 8) + EaCycles(size, destination);
}
constexpr uint32_t Compare(int size, Ea source) { return (size == 2 ? 6 : 4) + EaCycles(size, source); }
// ADDA, SUBA.
constexpr uint32_t AddressArithmetic(int size, Ea source) {
    return (size == 2 ? 6 : 8) + EaCycles(size, source);
}
constexpr uint32_t CompareAddress(int size, Ea source) { return 6 + EaCycles(size, source); }
// ADDI, SUBI, ORI, ANDI, EORI.
constexpr uint32_t Immediate(int size, Ea destination) {
    if (IsRegister(destination)) return size == 2 ? 16 : 8;
    return (size == 2 ? 20 : 12) + EaCycles(size, destination);
}
constexpr uint32_t CompareImmediate(int size, Ea destination) {
    if (IsRegister(destination)) return size == 2 ? 14 : 8;
    return (size == 2 ? 12 : 8) + EaCycles(size, destination);
}
constexpr uint32_t AddQuick(int size, Ea destination) {
    if (destination == Ea::AddressRegister) return 8;
    if (destination == Ea::DataRegister) return size == 2 ? 8 : 4;
    return 12 + EaCycles(size, destination);
}
constexpr uint32_t SubtractQuick(int size, Ea destination) {
    if (destination == Ea::AddressRegister) return 8;
    if (destination == Ea::DataRegister) return size == 2 ? 8 : 4;
    return (size == 2 ? 12 : 8) + EaCycles(size, destination);
}
constexpr uint32_t AddExtended(int size, bool memory) {
    if (memory) return size == 2 ? 30 : 18;
    return size == 2 ? 8 : 4;
}
constexpr uint32_t SubtractExtended(int size, bool memory) {
    if (memory) return size == 2 ? 30 : 18;
    return size == 2 ? 8 : 6;
}
constexpr uint32_t CompareMemory(int size) { return size == 2 ? 20 : 12; }  // CMPM
constexpr uint32_t Decimal(bool memory) { return memory ? 18 : 6; }         // ABCD, SBCD
constexpr uint32_t NegateDecimal(Ea operand) {                             // NBCD
    return IsRegister(operand) ? 6 : 8 + EaCycles(0, operand);
}
// CLR, NEG, NEGX, NOT.
constexpr uint32_t Unary(int size, Ea operand) {
    if (IsRegister(operand)) return size == 2 ? 6 : 4;
    return (size == 2 ? 12 : 8) + EaCycles(size, operand);
}
constexpr uint32_t Test(int size, Ea operand) { return 4 + EaCycles(size, operand); }
constexpr uint32_t TestAndSet(Ea operand) { return IsRegister(operand) ? 4 : 10 + EaCycles(0, operand); }
constexpr uint32_t SetOnCondition(Ea operand, bool condition) {
    if (IsRegister(operand)) return condition ? 6 : 4;
    return 8 + EaCycles(0, operand);
}

// The one bits of a word, counted in line (no library call where the host has no popcount).
constexpr uint32_t OneBits(uint16_t word) {
    uint32_t v = word;
    v = v - ((v >> 1) & 0x5555);
    v = (v & 0x3333) + ((v >> 2) & 0x3333);
    v = (v + (v >> 4)) & 0x0F0F;
    return (v + (v >> 8)) & 0x1F;
}

// MULU: n = the one bits of the source word. MULS: n = the bits that differ from the bit below.
constexpr uint32_t MultiplyUnsigned(uint16_t source, Ea ea) { return 38 + 2 * OneBits(source) + EaCycles(1, ea); }
constexpr uint32_t MultiplySigned(uint16_t source, Ea ea) {
    return 38 + 2 * OneBits(uint16_t((source << 1) ^ source)) + EaCycles(1, ea);
}
// Division charges the maximum, overflow included.
constexpr uint32_t DivideUnsigned(Ea ea) { return 140 + EaCycles(1, ea); }
constexpr uint32_t DivideSigned(Ea ea) { return 158 + EaCycles(1, ea); }
inline constexpr uint32_t kDivideByZero = 42;

// Shifts and rotates of a register by count bits (an immediate 0 is 8; a register count mod 64).
constexpr uint32_t ShiftRegister(int size, uint32_t count) { return (size == 2 ? 8 : 6) + 2 * count; }
constexpr uint32_t ShiftMemory(Ea operand) { return 8 + EaCycles(1, operand); }

// BTST, BCHG, BCLR, BSET in opcode order; the bit number comes from a register or an immediate.
enum class BitOp : uint8_t { Test, Change, Clear, Set };
inline constexpr uint8_t kBitOnRegister[2][4] = {{6, 8, 10, 8}, {10, 12, 14, 12}};
constexpr uint32_t Bit(BitOp op, bool immediate_number, Ea operand) {
    if (IsRegister(operand)) return kBitOnRegister[immediate_number ? 1 : 0][int(op)];
    uint32_t base = op == BitOp::Test ? 4 : 8;
    return base + (immediate_number ? 4 : 0) + EaCycles(0, operand);
}

constexpr uint32_t Check(Ea source, bool trapped) { return 10 + EaCycles(1, source) + (trapped ? 30 : 0); }

// Status register.
constexpr uint32_t MoveFromStatus(Ea destination) {
    return IsRegister(destination) ? 6 : 8 + EaCycles(1, destination);
}
constexpr uint32_t MoveToStatus(Ea source) { return 12 + EaCycles(1, source); }  // to CCR and to SR
inline constexpr uint32_t kImmediateToStatus = 20;  // ORI, ANDI, EORI to CCR or SR

// Program flow.
inline constexpr uint32_t kBranchTaken = 10;
inline constexpr uint32_t kBranchNotTakenShort = 8;
inline constexpr uint32_t kBranchNotTakenWord = 12;
inline constexpr uint32_t kBranchAlways = 10;
inline constexpr uint32_t kBranchToSubroutine = 18;
inline constexpr uint32_t kDecrementConditionTrue = 12;
inline constexpr uint32_t kDecrementExpired = 14;
inline constexpr uint32_t kDecrementBranch = 10;
inline constexpr uint32_t kReturn = 16;                // RTS
inline constexpr uint32_t kReturnRestoring = 20;       // RTR, RTE
inline constexpr uint32_t kLink = 16;
inline constexpr uint32_t kUnlink = 12;
inline constexpr uint32_t kReset = 132;
inline constexpr uint32_t kTrap = 38;
inline constexpr uint32_t kTrapOnOverflow = 4;
inline constexpr uint32_t kTrapOnOverflowTaken = 34;
inline constexpr uint32_t kNotRun = 34;  // line 1010, line 1111, illegal
inline constexpr uint32_t kInterrupt = 44;
inline constexpr uint32_t kStopped = 4;  // one step while stopped

}  // namespace korvex::timing
