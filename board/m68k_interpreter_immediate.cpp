#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

// BTST, BCHG, BCLR, BSET (size field 0-3). A data register uses the bit number mod 32 on all
// 32 bits; any other operand is a byte and uses it mod 8.
void BitOperation(M68K& cpu, uint16_t op, uint32_t number, bool immediate_number) {
    // The size field doubles as the operation kind: test, change, clear or set.
    auto kind = timing::BitOp(Size(op));
    int mode = Mode(op);
    if (mode == 0) {
        uint32_t& reg = cpu.d[Ry(op)];
        uint32_t bit = 1u << (number & 31);
        // Z reflects the bit's value before any change.
        cpu.z = (reg & bit) == 0;
        if (kind == timing::BitOp::Change) reg ^= bit;
        if (kind == timing::BitOp::Clear) reg &= ~bit;
        if (kind == timing::BitOp::Set) reg |= bit;
    } else {
        Operand operand = cpu.DecodeAddress(mode, Ry(op), 0);
        uint32_t value = cpu.ReadOperand(operand, 0);
        // A memory operand uses the number mod 8, so bit number 9 tests bit 1.
        uint32_t bit = 1u << (number & 7);
        cpu.z = (value & bit) == 0;
        // BTST only reads; the other three write the altered byte back.
        if (kind != timing::BitOp::Test) {
            if (kind == timing::BitOp::Change) value ^= bit;
            if (kind == timing::BitOp::Clear) value &= ~bit;
            if (kind == timing::BitOp::Set) value |= bit;
            cpu.WriteOperand(operand, 0, value);
        }
    }
    cpu.instruction_cycles += timing::Bit(kind, immediate_number, EaOf(op));
}

// MOVEP: the register's bytes at every other address from An + d16, high byte first.
void MovePeripheral(M68K& cpu, uint16_t op) {
    // Bit 0 of the opmode selects long (4 bytes) or word (2). Opmodes 0-1 load the register and
    // 2-3 store it.
    int opmode = Size(op);
    int bytes = (opmode & 1) ? 4 : 2;
    uint32_t address = cpu.a[Ry(op)] + SignExtend(cpu.NextWord(), 1);
    uint32_t& reg = cpu.d[Rx(op)];
    if (opmode < 2) {
        uint32_t value = 0;
        // Bytes at address, address+2 and so on are shifted in high first: 0xAA then 0xBB form
        // 0xAABB.
        for (int i = 0; i < bytes; ++i) value = value << 8 | cpu.Read(address + 2 * i, 0);
        // A word transfer keeps Dx's high word; a long replaces all 32 bits.
        reg = bytes == 2 ? (reg & 0xFFFF0000u) | value : value;
    } else {
        for (int i = 0; i < bytes; ++i) cpu.Write(address + 2 * i, 0, reg >> (8 * (bytes - 1 - i)));
    }
    cpu.instruction_cycles += timing::MovePeripheral(bytes == 4 ? 2 : 1);
}

// ORI, ANDI, EORI to CCR (size 0) or SR (size 1), combined with the packed status register.
void ImmediateToStatus(M68K& cpu, uint16_t op) {
    // Rx selects OR (0), AND (1) or EOR (5); other values go to NotRun before any extension word
    // is fetched.
    int kind = Rx(op);
    if (kind != 0 && kind != 1 && kind != 5) {
        NotRun(cpu, op);
        return;
    }
    uint16_t immediate = cpu.NextWord();
    uint16_t status = cpu.StatusRegister();
    uint16_t combined = kind == 0 ? status | immediate : kind == 1 ? status & immediate : status ^ immediate;
    // Size 0 changes only the condition codes; size 1 replaces the whole status register.
    if (Size(op) == 0)
        cpu.SetConditionCodes(combined);
    else
        cpu.SetStatusRegister(combined);
    cpu.instruction_cycles += timing::kImmediateToStatus;
}

// ORI, ANDI, SUBI, ADDI, EORI, CMPI: the immediate is fetched before the destination.
void ImmediateOperation(M68K& cpu, uint16_t op) {
    int size = Size(op);
    // A byte or word immediate occupies one extension word masked to the size, so 0x12FF as a byte
    // gives 0xFF.
    uint32_t immediate = size == 2 ? cpu.NextLong() : cpu.NextWord() & kSizeMask[size];
    Operand destination = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t value = cpu.ReadOperand(destination, size);
    uint32_t result;
    switch (Rx(op)) {
        case 0: result = value | immediate; SetLogicFlags(cpu, result, size); break;
        case 1: result = value & immediate; SetLogicFlags(cpu, result, size); break;
        case 2: result = cpu.SubtractFlags(value, immediate, size, false, false, true); break;
        case 3: result = AddWithFlags(cpu, immediate, value, size, false); break;
        case 5: result = value ^ immediate; SetLogicFlags(cpu, result, size); break;
        case 6:
            // CMPI sets flags through the same subtract but discards the result and writes nothing
            // back.
            cpu.SubtractFlags(value, immediate, size, false, false, false);
            cpu.instruction_cycles += timing::CompareImmediate(size, EaOf(op));
            return;
        default: NotRun(cpu, op); return;
    }
    cpu.WriteOperand(destination, size, result);
    cpu.instruction_cycles += timing::Immediate(size, EaOf(op));
}

}  // namespace

void ExecuteImmediateAndBits(M68K& cpu, uint16_t op) {
    int kind = Rx(op);
    // Bit 8 set: MOVEP when mode is 1, otherwise a bit operation numbered by the data register Rx
    // selects.
    if (op & 0x0100) {
        if (Mode(op) == 1)
            MovePeripheral(cpu, op);
        else
            BitOperation(cpu, op, cpu.d[kind], false);
        return;
    }
    // Rx 4 without bit 8: the bit number comes from the next word.
    if (kind == 4) {
        uint32_t number = cpu.NextWord();
        BitOperation(cpu, op, number, true);
        return;
    }
    // Low six bits 0x3C name the immediate mode, which with size 0 or 1 marks a CCR or SR form.
    if (kind != 7 && Size(op) <= 1 && (op & 0x3F) == 0x3C) {
        ImmediateToStatus(cpu, op);
        return;
    }
    // Size 3 has no immediate operation here.
    if (Size(op) == 3) {
        NotRun(cpu, op);
        return;
    }
    ImmediateOperation(cpu, op);
}

}  // namespace korvex::interp
