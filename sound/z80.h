#pragma once
#include <cstdint>
#include <vector>

#include "board/z80_bus.h"
#include "sound/z80_flags.h"

class StateStream;

namespace korvex {

// The Z80 sound CPU as one plain record shared by the interpreter and translated sound code,
// with the support routines both of them call. Prefix mode: 0 none, 1 DD (IX), 2 FD (IY).
struct Z80 {
    // Main set in the opcodes' register-index order: B C D E H L, then a spare byte where
    // index 6 (the memory operand) falls, then A, then F. Pairs are high byte first.
    uint8_t b = 0, c = 0, d = 0, e = 0, h = 0, l = 0, spare = 0, a = 0, f = 0;
    // Alternate set, laid out the same way.
    uint8_t b2 = 0, c2 = 0, d2 = 0, e2 = 0, h2 = 0, l2 = 0, spare2 = 0, a2 = 0, f2 = 0;
    uint16_t ix = 0, iy = 0, sp = 0, pc = 0;
    uint8_t i = 0;
    uint8_t r = 0;  // counts with all eight bits
    uint8_t iff1 = 0, iff2 = 0;
    uint8_t halted = 0;
    uint8_t im = 0;
    uint64_t cycles = 0;        // since the board's reset
    uint64_t cycle_target = 0;  // translated code yields at a block start once cycles reach it
    uint32_t call_depth = 0;    // native calls between translated sound routines
    Z80Bus* bus = nullptr;      // not owned
    uint8_t record_entries = 0;
    std::vector<uint16_t> recorded;
    uint64_t instruction_count = 0;  // instructions the run loop interpreted (untranslated)
    uint8_t irq = 0;                 // maskable interrupt request pending
    uint8_t ei_delay = 0;            // set by EI until the next instruction has run
    uint32_t instruction_cycles = 0;
    uint8_t jumped = 0;  // the instruction took its new PC from a register or the stack

    void Reset();
    void Serialize(StateStream& stream);

    // Bus and stack; addresses wrap at 0xFFFF.
    [[gnu::always_inline]] uint8_t Read8(uint16_t address) {
        if (const uint8_t* page = bus->read_pages[address >> Z80Bus::kPageShift])
            return page[address & Z80Bus::kPageMask];
        return bus->Read(address);
    }
    [[gnu::always_inline]] void Write8(uint16_t address, uint8_t value) {
        if (uint8_t* page = bus->write_pages[address >> Z80Bus::kPageShift])
            page[address & Z80Bus::kPageMask] = value;
        else
            bus->Write(address, value);
    }
    [[gnu::always_inline]] uint8_t Fetch8() {
        uint16_t address = pc;
        pc = uint16_t(pc + 1);
        return Read8(address);
    }
    [[gnu::always_inline]] uint16_t Fetch16() {
        uint16_t value = Read16(pc);
        pc = uint16_t(pc + 2);
        return value;
    }
    // Both bytes from one page where they share it; else byte by byte, low byte first.
    [[gnu::always_inline]] uint16_t Read16(uint16_t address) {
        if ((address & Z80Bus::kPageMask) != Z80Bus::kPageMask) {
            if (const uint8_t* page = bus->read_pages[address >> Z80Bus::kPageShift]) {
                const uint8_t* bytes = page + (address & Z80Bus::kPageMask);
                return uint16_t(bytes[0] | bytes[1] << 8);
            }
        }
        uint8_t low = Read8(address);
        return uint16_t(Read8(uint16_t(address + 1)) << 8 | low);
    }
    [[gnu::always_inline]] void Write16(uint16_t address, uint16_t value) {
        if ((address & Z80Bus::kPageMask) != Z80Bus::kPageMask) {
            if (uint8_t* page = bus->write_pages[address >> Z80Bus::kPageShift]) {
                uint8_t* bytes = page + (address & Z80Bus::kPageMask);
                bytes[0] = uint8_t(value);
                bytes[1] = uint8_t(value >> 8);
                return;
            }
        }
        Write8(address, uint8_t(value));
        Write8(uint16_t(address + 1), uint8_t(value >> 8));
    }
    [[gnu::always_inline]] void Push(uint16_t value) {
        sp = uint16_t(sp - 2);
        Write16(sp, value);
    }
    [[gnu::always_inline]] uint16_t Pop() {
        uint16_t value = Read16(sp);
        sp = uint16_t(sp + 2);
        return value;
    }

    // Registers by opcode index.
    uint8_t GetReg8(int index, int mode) const {
        if (mode != 0 && (index == 4 || index == 5)) {
            uint16_t index_reg = mode == 1 ? ix : iy;
            return index == 4 ? uint8_t(index_reg >> 8) : uint8_t(index_reg);
        }
        return this->*kReg8[index];
    }
    void SetReg8(int index, int mode, uint8_t value) {
        if (mode != 0 && (index == 4 || index == 5)) {
            uint16_t& index_reg = mode == 1 ? ix : iy;
            index_reg = index == 4 ? uint16_t((value << 8) | (index_reg & 0xFF)) : uint16_t((index_reg & 0xFF00) | value);
            return;
        }
        this->*kReg8[index] = value;
    }
    uint16_t GetPair(int index, int mode) const {
        switch (index) {
            case 0: return uint16_t(b << 8 | c);
            case 1: return uint16_t(d << 8 | e);
            case 2: return mode == 0 ? uint16_t(h << 8 | l) : mode == 1 ? ix : iy;
            default: return sp;
        }
    }
    void SetPair(int index, int mode, uint16_t value) {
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
    uint16_t OperandAddress(int mode) {
        if (mode == 0) return uint16_t(h << 8 | l);
        int8_t displacement = int8_t(Fetch8());
        instruction_cycles += 8;
        return uint16_t((mode == 1 ? ix : iy) + displacement);
    }
    bool Condition(int index) const {
        static constexpr uint8_t kFlagOf[4] = {kFlagZ, kFlagC, kFlagPV, kFlagS};
        bool set = (f & kFlagOf[index >> 1]) != 0;
        return (index & 1) ? set : !set;
    }
    void ExAF();
    void Exx();

    // Arithmetic, logic and flags.
    [[gnu::always_inline]] void Alu8(int operation, uint8_t value);
    [[gnu::always_inline]] uint8_t Inc8(uint8_t value);
    [[gnu::always_inline]] uint8_t Dec8(uint8_t value);
    [[gnu::always_inline]] uint8_t RotShift(int operation, uint8_t value);
    void Add16(int mode, uint16_t value);
    void Adc16(uint16_t value);
    void Sbc16(uint16_t value);
    void RotateA(int operation);
    void Daa();
    void Cpl();
    void Scf();
    void Ccf();
    void Neg();
    void BitFlags(int bit, uint8_t value, uint8_t bits53);
    void LdAIR(uint8_t value);
    void Rrd();
    void Rld();
    bool Ldi(int step, bool repeat);
    bool Cpi(int step, bool repeat);

    // Interpreter. An unprefixed opcode goes straight to its own handler.
    void Execute(uint8_t opcode, int mode) {
        if (mode == 0 && (opcode | 0x20) != 0xFD) {
            kHandlers[0][opcode](*this);
            return;
        }
        ExecutePrefixed(opcode, mode);
    }
    // Runs whole instructions, as a run loop's plain passes do, until cycles reach the target or
    // an instruction leaves the run loop something to do: HALT, EI, and with entries recorded or
    // an interrupt pending, one that sets `jumped`. Each one counts in instruction_count. The
    // caller takes interrupts, the instruction after EI and a halted CPU itself, before calling.
    void Interpret(uint64_t target);
    void ExecuteCB(int mode);
    void ExecuteED();
    uint32_t AcceptInterrupt() {
        if (!irq || !iff1 || ei_delay) return 0;
        return TakeInterrupt();
    }
    uint32_t TakeInterrupt();  // AcceptInterrupt once the request is known to be taken

    // Keeps a computed-jump target for the translator; defined with the run loops.
    void RecordEntry(uint16_t address);

private:
    // One handler per prefix mode and opcode: the opcode's base cycles, then its operation; the
    // same for the CB and ED groups.
    using Handler = void (*)(Z80&);
    using CBHandler = void (*)(Z80&, uint16_t address);
    using LoopHandler = uint32_t (*)(Z80&, uint32_t pc);
    static constexpr uint32_t kLeaveLoop = 0x10000;
    static const Handler kHandlers[3][256];
    static const CBHandler kCBHandlers[3][256];
    static const Handler kEDHandlers[256];
    static const LoopHandler kLoopHandlers[256];
    template <int kMode, int kOpcode>
    static void Run(Z80& z80);
    template <int kMode, int kOpcode>
    static void RunCB(Z80& z80, uint16_t address);
    template <int kOpcode>
    static void RunED(Z80& z80);
    template <int kOpcode>
    static uint32_t RunInLoop(Z80& z80, uint32_t pc);

    // Register index 0-7 of the opcodes; index 6 is the spare byte, which no instruction writes.
    static constexpr uint8_t Z80::* kReg8[8] = {&Z80::b, &Z80::c, &Z80::d, &Z80::e,
                                                 &Z80::h, &Z80::l, &Z80::spare, &Z80::a};

    void BlockIo(int kind, int step);
    // Execute after a prefix byte or for a prefixed caller.
    void ExecutePrefixed(uint8_t opcode, int mode);
    // The decoding switches, made once per prefix mode and opcode.
    template <int kMode, int kOpcode>
    void ExecuteOp();
    template <int kMode, int kOpcode>
    void ExecuteX0();
    template <int kMode, int kOpcode>
    void ExecuteX3();
    template <int kMode, int kOpcode>
    void ExecuteCBOp(uint16_t address);
    template <int kOpcode>
    void ExecuteEDOp();
};


// The flag routines that nearly every instruction calls, in line.
namespace z80_detail {

constexpr uint8_t kKeepSZPV = kFlagS | kFlagZ | kFlagPV;

inline uint8_t SignZero53(uint8_t result) {
    return uint8_t((result & (kFlagS | kFlags53)) | (result == 0 ? kFlagZ : 0));
}

// One of RLC RRC RL RR SLA SRA SLL SRL: the result and the bit shifted out.
struct Rotation {
    uint8_t result;
    uint8_t carry;
};

inline Rotation Rotate(int operation, uint8_t value, uint8_t carry_in) {
    uint8_t out_left = value >> 7, out_right = value & 1;
    switch (operation) {
    case 0: return {uint8_t((value << 1) | out_left), out_left};
    case 1: return {uint8_t((value >> 1) | (out_right << 7)), out_right};
    case 2: return {uint8_t((value << 1) | carry_in), out_left};
    case 3: return {uint8_t((value >> 1) | (carry_in << 7)), out_right};
    case 4: return {uint8_t(value << 1), out_left};
    case 5: return {uint8_t((value >> 1) | (value & 0x80)), out_right};
    case 6: return {uint8_t((value << 1) | 1), out_left};
    default: return {uint8_t(value >> 1), out_right};
    }
}


}  // namespace z80_detail

inline void Z80::Alu8(int operation, uint8_t value) {
    unsigned carry = f & kFlagC;
    switch (operation) {
    case 0:
    case 1: {
        unsigned sum = a + value + (operation == 1 ? carry : 0);
        uint8_t result = uint8_t(sum);
        f = uint8_t(z80_detail::SignZero53(result) | ((a ^ value ^ result) & kFlagH) |
                    (((~(a ^ value) & (a ^ result)) & 0x80) >> 5) | ((sum >> 8) & kFlagC));
        a = result;
        return;
    }
    case 2:
    case 3:
    case 7: {
        unsigned difference = a - value - (operation == 3 ? carry : 0);
        uint8_t result = uint8_t(difference);
        uint8_t bits53 = operation == 7 ? value : result;
        f = uint8_t((result & kFlagS) | (result == 0 ? kFlagZ : 0) | (bits53 & kFlags53) |
                    ((a ^ value ^ result) & kFlagH) | ((((a ^ value) & (a ^ result)) & 0x80) >> 5) | kFlagN |
                    ((difference >> 8) & kFlagC));
        if (operation != 7) a = result;
        return;
    }
    case 4:
        a &= value;
        f = uint8_t(kSignZeroParity[a] | kFlagH);
        return;
    case 5:
        a ^= value;
        f = kSignZeroParity[a];
        return;
    default:
        a |= value;
        f = kSignZeroParity[a];
        return;
    }
}

inline uint8_t Z80::Inc8(uint8_t value) {
    uint8_t result = uint8_t(value + 1);
    f = uint8_t((f & kFlagC) | z80_detail::SignZero53(result) | ((result & 0x0F) == 0 ? kFlagH : 0) |
                (result == 0x80 ? kFlagPV : 0));
    return result;
}

inline uint8_t Z80::Dec8(uint8_t value) {
    uint8_t result = uint8_t(value - 1);
    f = uint8_t((f & kFlagC) | z80_detail::SignZero53(result) | ((result & 0x0F) == 0x0F ? kFlagH : 0) |
                (result == 0x7F ? kFlagPV : 0) | kFlagN);
    return result;
}

inline uint8_t Z80::RotShift(int operation, uint8_t value) {
    z80_detail::Rotation rotation = z80_detail::Rotate(operation, value, f & kFlagC);
    f = uint8_t(kSignZeroParity[rotation.result] | rotation.carry);
    return rotation.result;
}

inline void Z80::RotateA(int operation) {
    z80_detail::Rotation rotation = z80_detail::Rotate(operation, a, f & kFlagC);
    a = rotation.result;
    f = uint8_t((f & z80_detail::kKeepSZPV) | (a & kFlags53) | rotation.carry);
}

inline void Z80::Add16(int mode, uint16_t value) {
    unsigned target = GetPair(2, mode);
    unsigned sum = target + value;
    f = uint8_t((f & z80_detail::kKeepSZPV) | ((sum >> 8) & kFlags53) | (((target ^ value ^ sum) >> 8) & kFlagH) |
                ((sum >> 16) & kFlagC));
    SetPair(2, mode, uint16_t(sum));
}

inline void Z80::BitFlags(int bit, uint8_t value, uint8_t bits53) {
    uint8_t tested = uint8_t(value & (1u << bit));
    f = uint8_t((kSignZeroParity[tested] & z80_detail::kKeepSZPV) | (bits53 & kFlags53) | kFlagH | (f & kFlagC));
}

}  // namespace korvex
