#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

enum ShiftType { kArithmetic, kLogical, kRotateExtended, kRotate };

// One bit at a time for the whole count, as the chip does; sets X C V N Z.
inline uint32_t Shift(M68K& cpu, int type, bool left, uint32_t value, uint32_t count, int size) {
    uint32_t size_mask = kSizeMask[size];
    uint32_t sign = kSizeSign[size];
    uint32_t r = value & size_mask;
    uint8_t out = 0;
    uint8_t sign_changed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (left) {
            out = (r & sign) != 0;
            uint32_t in = type == kRotate ? out : type == kRotateExtended ? cpu.x : 0;
            r = ((r << 1) | in) & size_mask;
            if (((r & sign) != 0) != out) sign_changed = 1;
        } else {
            out = r & 1;
            uint32_t top = type == kArithmetic ? (r & sign)
                           : type == kRotate ? (out ? sign : 0)
                           : type == kRotateExtended ? (cpu.x ? sign : 0)
                                                     : 0;
            r = (r >> 1) | top;
        }
        if (type == kRotateExtended) cpu.x = out;
    }
    if (count == 0) {
        cpu.c = type == kRotateExtended ? cpu.x : 0;
    } else {
        cpu.c = out;
        if (type != kRotate) cpu.x = out;
    }
    cpu.v = (type == kArithmetic && left) ? sign_changed : 0;
    cpu.n = (r & sign) != 0;
    cpu.z = r == 0;
    return r;
}

// A data register shift or rotate of one type, direction, size and count source.
template <int kType, bool kLeft, int kSize, bool kCountInRegister>
void ShiftRegister(M68K& cpu, uint16_t op) {
    uint32_t count = kCountInRegister ? (cpu.d[Rx(op)] & 63) : (Rx(op) == 0 ? 8 : Rx(op));
    uint32_t& reg = cpu.d[Ry(op)];
    uint32_t result = Shift(cpu, kType, kLeft, reg, count, kSize);
    reg = (reg & ~kSizeMask[kSize]) | result;
    cpu.instruction_cycles += timing::ShiftRegister(kSize, count);
}

}  // namespace

// Size 3: a memory word by one bit, type in bits 10-9; else a data register, type in bits 4-3,
// count from Dx mod 64 (bit 5) or Rx with 0 meaning 8. Bit 8 set shifts left.
void ExecuteShift(M68K& cpu, uint16_t op) {
    bool left = op & 0x0100;
    int size = Size(op);
    if (size == 3) {
        Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 1);
        uint32_t value = cpu.ReadOperand(operand, 1);
        cpu.WriteOperand(operand, 1, Shift(cpu, (op >> 9) & 3, left, value, 1, 1));
        cpu.instruction_cycles += timing::ShiftMemory(EaOf(op));
        return;
    }
    uint32_t count = (op & 0x20) ? (cpu.d[Rx(op)] & 63) : (Rx(op) == 0 ? 8 : Rx(op));
    uint32_t& reg = cpu.d[Ry(op)];
    uint32_t result = Shift(cpu, (op >> 3) & 3, left, reg, count, size);
    reg = (reg & ~kSizeMask[size]) | result;
    cpu.instruction_cycles += timing::ShiftRegister(size, count);
}

void AddShiftHandlers(Handler* table) {
    Handler forms[4][2][3][2];
    ForEach<4>([&](auto type) {
        ForEach<2>([&](auto left) {
            ForEach<3>([&](auto size) {
                ForEach<2>([&](auto in_register) {
                    forms[type][left][size][in_register] =
                        ShiftRegister<decltype(type)::value, decltype(left)::value != 0, decltype(size)::value,
                                      decltype(in_register)::value != 0>;
                });
            });
        });
    });
    for (int op = 0xE000; op < 0xF000; ++op) {
        const int size = Size(uint16_t(op));
        if (size == 3) continue;
        table[op] = forms[(op >> 3) & 3][(op & 0x0100) != 0 ? 1 : 0][size][(op & 0x20) != 0 ? 1 : 0];
    }
}

}  // namespace korvex::interp
