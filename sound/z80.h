#pragma once
#include <cstdint>
#include <vector>

#include "board/z80_bus.h"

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
    uint8_t Read8(uint16_t address) { return bus->Read(address); }
    void Write8(uint16_t address, uint8_t value) { bus->Write(address, value); }
    uint8_t Fetch8() {
        uint16_t address = pc;
        pc = uint16_t(pc + 1);
        return bus->Read(address);
    }
    uint16_t Fetch16() {
        uint8_t low = Fetch8();
        return uint16_t(low | (Fetch8() << 8));
    }
    uint16_t Read16(uint16_t address);
    void Write16(uint16_t address, uint16_t value);
    void Push(uint16_t value);
    uint16_t Pop();

    // Registers by opcode index.
    uint8_t GetReg8(int index, int mode) const;
    void SetReg8(int index, int mode, uint8_t value);
    uint16_t GetPair(int index, int mode) const;
    void SetPair(int index, int mode, uint16_t value);
    uint16_t OperandAddress(int mode);
    bool Condition(int index) const;
    void ExAF();
    void Exx();

    // Arithmetic, logic and flags.
    void Alu8(int operation, uint8_t value);
    uint8_t Inc8(uint8_t value);
    uint8_t Dec8(uint8_t value);
    uint8_t RotShift(int operation, uint8_t value);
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

    // Interpreter.
    void Execute(uint8_t opcode, int mode);
    void ExecuteCB(int mode);
    void ExecuteED();
    uint32_t AcceptInterrupt();

    // Keeps a computed-jump target for the translator; defined with the run loops.
    void RecordEntry(uint16_t address);

private:
    void BlockIo(int kind, int step);
    void ExecuteX0(uint8_t opcode, int mode);
    void ExecuteX3(uint8_t opcode, int mode);
};

}  // namespace korvex
