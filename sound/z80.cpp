#include "sound/z80.h"

#include <utility>

#include "board/state_stream.h"
#include "sound/z80_flags.h"

namespace korvex {

namespace {

// Register index 0-7 of the opcodes; index 6 is the spare byte, which no instruction writes.
constexpr uint8_t Z80::* kReg8[8] = {&Z80::b, &Z80::c, &Z80::d, &Z80::e, &Z80::h, &Z80::l, &Z80::spare, &Z80::a};

uint16_t Join(uint8_t high, uint8_t low) { return uint16_t((high << 8) | low); }

}  // namespace

void Z80::Reset() {
    b = c = d = e = h = l = spare = a = 0xFF;
    f = 0xFF;
    sp = 0xFFFF;
    pc = 0;
    i = r = 0;
    iff1 = iff2 = halted = im = 0;
    call_depth = 0;
    irq = 0;
    ei_delay = 0;
}

// The 'Z80 ' chunk: 46 bytes, registers in context order, numbers little-endian.
void Z80::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('Z', '8', '0', ' '));
    for (uint8_t* field : {&b, &c, &d, &e, &h, &l, &spare, &a, &f, &b2, &c2, &d2, &e2, &h2, &l2, &spare2, &a2, &f2})
        stream.Value(*field);
    stream.Value(ix);
    stream.Value(iy);
    stream.Value(sp);
    stream.Value(pc);
    for (uint8_t* field : {&i, &r, &iff1, &iff2, &halted, &im, &irq, &ei_delay}) stream.Value(*field);
    stream.Value(cycles);
}

uint16_t Z80::Read16(uint16_t address) {
    uint8_t low = Read8(address);
    return Join(Read8(uint16_t(address + 1)), low);
}

void Z80::Write16(uint16_t address, uint16_t value) {
    Write8(address, uint8_t(value));
    Write8(uint16_t(address + 1), uint8_t(value >> 8));
}

void Z80::Push(uint16_t value) {
    sp = uint16_t(sp - 2);
    Write16(sp, value);
}

uint16_t Z80::Pop() {
    uint16_t value = Read16(sp);
    sp = uint16_t(sp + 2);
    return value;
}

uint8_t Z80::GetReg8(int index, int mode) const {
    if (mode != 0 && (index == 4 || index == 5)) {
        uint16_t index_reg = mode == 1 ? ix : iy;
        return index == 4 ? uint8_t(index_reg >> 8) : uint8_t(index_reg);
    }
    return this->*kReg8[index];
}

void Z80::SetReg8(int index, int mode, uint8_t value) {
    if (mode != 0 && (index == 4 || index == 5)) {
        uint16_t& index_reg = mode == 1 ? ix : iy;
        index_reg = index == 4 ? uint16_t((value << 8) | (index_reg & 0xFF)) : uint16_t((index_reg & 0xFF00) | value);
        return;
    }
    this->*kReg8[index] = value;
}

uint16_t Z80::GetPair(int index, int mode) const {
    switch (index) {
    case 0: return Join(b, c);
    case 1: return Join(d, e);
    case 2: return mode == 0 ? Join(h, l) : mode == 1 ? ix : iy;
    default: return sp;
    }
}

void Z80::SetPair(int index, int mode, uint16_t value) {
    uint8_t high = uint8_t(value >> 8), low = uint8_t(value);
    switch (index) {
    case 0: b = high, c = low; break;
    case 1: d = high, e = low; break;
    case 2:
        if (mode == 0) h = high, l = low;
        else (mode == 1 ? ix : iy) = value;
        break;
    default: sp = value; break;
    }
}

uint16_t Z80::OperandAddress(int mode) {
    if (mode == 0) return Join(h, l);
    int8_t displacement = int8_t(Fetch8());
    instruction_cycles += 8;
    return uint16_t((mode == 1 ? ix : iy) + displacement);
}

bool Z80::Condition(int index) const {
    static constexpr uint8_t kFlagOf[4] = {kFlagZ, kFlagC, kFlagPV, kFlagS};
    bool set = (f & kFlagOf[index >> 1]) != 0;
    return (index & 1) ? set : !set;
}

void Z80::ExAF() {
    std::swap(a, a2);
    std::swap(f, f2);
}

void Z80::Exx() {
    std::swap(b, b2);
    std::swap(c, c2);
    std::swap(d, d2);
    std::swap(e, e2);
    std::swap(h, h2);
    std::swap(l, l2);
}

uint32_t Z80::AcceptInterrupt() {
    if (!irq || !iff1 || ei_delay) return 0;
    irq = 0;
    r = uint8_t(r + 1);
    iff1 = iff2 = 0;
    halted = 0;
    Push(pc);
    if (im == 2) {
        pc = Read16(uint16_t(i * 256 + 0xFF));
        return 19;
    }
    pc = 0x0038;
    return 13;
}

}  // namespace korvex
