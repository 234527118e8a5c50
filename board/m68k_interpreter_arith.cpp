/*
 * Implements the 68000 multiply, divide and packed-decimal instructions on an M68K state. Each
 * routine decodes its operand through the cpu, computes into a data register or the decoded
 * destination, sets the condition flags and adds a cycle cost from timing. Multiply has a generic
 * entry and per-mode template forms, which AddMultiplyHandlers writes into the dispatch table.
 * Both paths end in MultiplySource, so their flags and timing agree. Divide, DecimalAddSubtract
 * and NegateDecimal decode their operands at run time.
 */
#include <cstdlib>

#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

// N from bit 7, Z only cleared, C and X the decimal carry or borrow; V is left alone.
void SetDecimalFlags(M68K& cpu, uint32_t result, bool carry) {
    cpu.c = cpu.x = carry;
    // Z is never set here, only cleared, so across a chain of byte operations it stays set only if
    // every byte came out zero.
    if (result != 0) cpu.z = 0;
    cpu.n = (result >> 7) & 1;
}

// Divide rejects a zero divisor before calling, so the division is defined. A quotient past 16
// bits sets V and N and leaves reg unchanged. Otherwise reg packs the remainder in the high word
// and the quotient in the low word: 100 / 7 gives 0x0002000E.
void DivideUnsigned(M68K& cpu, uint32_t& reg, uint16_t divisor) {
    cpu.z = divisor > reg;
    uint32_t quotient = reg / divisor;
    uint32_t remainder = reg % divisor;
    if (quotient > 0xFFFF) {
        cpu.v = cpu.n = 1;
        return;
    }
    cpu.v = 0;
    reg = remainder << 16 | quotient;
    cpu.n = (quotient >> 15) & 1;
}

// Computed at 64 bits so that no dividend and divisor pair can fault the host.
void DivideSigned(M68K& cpu, uint32_t& reg, uint16_t divisor_word) {
    int64_t dividend = int32_t(reg);
    int64_t divisor = int16_t(divisor_word);
    // Early overflow test: a dividend at least 65536 times the divisor's magnitude cannot give a
    // 16-bit quotient. For example, 0x00100000 / 2 would be 0x80000. A divisor of -32768 skips
    // this test and is caught by the exact range check below.
    if (std::llabs(dividend) >= std::llabs(divisor) << 16 && divisor != -32768) {
        cpu.v = cpu.n = 1;
        return;
    }
    // C++ division truncates toward zero and the remainder takes the dividend's sign: -7 / 2 gives
    // quotient -3, remainder -1.
    int64_t quotient = dividend / divisor;
    int64_t remainder = dividend % divisor;
    cpu.z = quotient == 0;
    if (quotient < -32768 || quotient > 32767) {
        cpu.v = cpu.n = 1;
        return;
    }
    cpu.v = 0;
    // Both halves are cut to 16 bits, so -7 / 2 stores 0xFFFFFFFD.
    reg = uint32_t(uint16_t(remainder)) << 16 | uint16_t(quotient);
    cpu.n = quotient < 0;
}

}  // namespace

namespace {

[[gnu::always_inline]] inline void MultiplySource(M68K& cpu, uint16_t op, bool is_signed, uint16_t source,
                                                  timing::Ea ea) {
    // Only the low word of Dx is the multiplicand; the whole register receives the 32-bit product.
    uint32_t& reg = cpu.d[Rx(op)];
    if (is_signed) {
        // Both words are sign-extended first, so 0xFFFF times 2 gives 0xFFFFFFFE. A 16 by 16
        // signed product always fits in int32.
        reg = uint32_t(int32_t(int16_t(reg)) * int32_t(int16_t(source)));
        cpu.instruction_cycles += timing::MultiplySigned(source, ea);
    } else {
        // Unsigned: 0xFFFF times 2 gives 0x0001FFFE.
        reg = (reg & 0xFFFF) * source;
        cpu.instruction_cycles += timing::MultiplyUnsigned(source, ea);
    }
    // Flags follow the long (size 2) product as for a logic result.
    SetLogicFlags(cpu, reg, 2);
}

// Same work as Multiply, with the addressing mode fixed at compile time, so decode and read go
// through the mode-specialized templates.
template <int kMode, bool kSigned>
void MultiplyForm(M68K& cpu, uint16_t op) {
    Operand operand = DecodeOperand<kMode, 1>(cpu, Ry(op));
    MultiplySource(cpu, op, kSigned, uint16_t(ReadOperand<kMode, 1>(cpu, operand)), EaOf<kMode>(op));
}

}  // namespace

// MULU, MULS: Dx = low word of Dx times the source word, 32-bit result.
void Multiply(M68K& cpu, uint16_t op, bool is_signed) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 1);
    MultiplySource(cpu, op, is_signed, uint16_t(cpu.ReadOperand(operand, 1)), EaOf(op));
}

// Fills only entries in 0xC0C0-0xCFFF whose size field is 3. Bit 8 picks the signed form, so
// 0xC1C0 gets the signed data-register form. Other entries in the range are left as they were.
void AddMultiplyHandlers(Handler* table) {
    Handler forms[8][2];
    ForEach<8>([&](auto mode) {
        forms[mode][0] = MultiplyForm<decltype(mode)::value, false>;
        forms[mode][1] = MultiplyForm<decltype(mode)::value, true>;
    });
    for (int op = 0xC0C0; op < 0xD000; ++op) {
        if (Size(uint16_t(op)) == 3) table[op] = forms[Mode(uint16_t(op))][(op & 0x0100) != 0 ? 1 : 0];
    }
}

// DIVU, DIVS of all 32 bits of Dx by the source word; overflow leaves Dx unchanged.
void Divide(M68K& cpu, uint16_t op, bool is_signed) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 1);
    auto divisor = uint16_t(cpu.ReadOperand(operand, 1));
    // A zero divisor raises exception 5 with the current pc, clears C, V, Z and N, and leaves Dx
    // unchanged.
    if (divisor == 0) {
        cpu.Exception(5, cpu.pc, -1);
        cpu.c = cpu.v = cpu.z = cpu.n = 0;
        cpu.instruction_cycles += timing::kDivideByZero;
        return;
    }
    // DivideSigned's early overflow return does not touch Z, so it keeps this cleared value.
    cpu.c = 0;
    cpu.z = 0;
    uint32_t& reg = cpu.d[Rx(op)];
    if (is_signed) {
        DivideSigned(cpu, reg, divisor);
        cpu.instruction_cycles += timing::DivideSigned(EaOf(op));
    } else {
        DivideUnsigned(cpu, reg, divisor);
        cpu.instruction_cycles += timing::DivideUnsigned(EaOf(op));
    }
}

// ABCD, SBCD Dy,Dx or -(Ay),-(Ax); the memory form lowers Ay, then Ax, before reading.
void DecimalAddSubtract(M68K& cpu, uint16_t op, bool subtract) {
    // Bit 3 selects the -(Ay),-(Ax) byte form; otherwise both operands are data registers.
    bool memory = op & 8;
    Operand source{Operand::DataRegister, uint32_t(Ry(op))};
    Operand destination{Operand::DataRegister, uint32_t(Rx(op))};
    if (memory) {
        source = cpu.DecodeAddress(4, Ry(op), 0);
        destination = cpu.DecodeAddress(4, Rx(op), 0);
    }
    int s = int(cpu.ReadOperand(source, 0));
    int d = int(cpu.ReadOperand(destination, 0));
    int x = cpu.x;
    bool carry;
    int r;
    if (subtract) {
        // Decimal subtract. Example: 0x10 - 0x01 with X clear gives 0x0F. The low-nibble borrow
        // subtracts 6, giving 0x09, with no carry.
        r = d - s - x;
        if ((d & 0xF) - (s & 0xF) < x) r -= 6;
        carry = r < 0;
        if (carry) r -= 0x60;
    } else {
        // Decimal add. Example: 0x45 + 0x38 gives 0x7D; the low nibbles sum to 13, over 9, so
        // adding 6 gives 0x83. Another: 0x99 + 0x01 adjusts to 0xA0, which exceeds 0x99, so 0x60
        // more gives 0x100. That stores 0x00 with carry set.
        r = d + s + x;
        if ((d & 0xF) + (s & 0xF) + x > 9) r += 6;
        carry = r > 0x99;
        if (carry) r += 0x60;
    }
    // The adjustments can leave r negative or above 0xFF; only the low byte is stored.
    uint32_t result = uint32_t(r) & 0xFF;
    cpu.WriteOperand(destination, 0, result);
    SetDecimalFlags(cpu, result, carry);
    cpu.instruction_cycles += timing::Decimal(memory);
}

// NBCD: the SBCD arithmetic with a zero destination. Example: 0x01 with X clear gives -1, then -7
// after the nibble correction, then -0x67 after the borrow. That stores 0x99 with carry set.
void NegateDecimal(M68K& cpu, uint16_t op) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 0);
    int value = int(cpu.ReadOperand(operand, 0));
    int x = cpu.x;
    int r = 0 - value - x;
    if ((value & 0xF) + x != 0) r -= 6;
    bool borrow = r < 0;
    if (borrow) r -= 0x60;
    uint32_t result = uint32_t(r) & 0xFF;
    cpu.WriteOperand(operand, 0, result);
    SetDecimalFlags(cpu, result, borrow);
    cpu.instruction_cycles += timing::NegateDecimal(EaOf(op));
}

}  // namespace korvex::interp
