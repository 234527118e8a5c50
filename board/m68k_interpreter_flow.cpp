#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

// DBcc: the displacement word comes first; a false condition counts Dn's low word down and
// branches until it wraps to 0xFFFF.
void DecrementAndBranch(M68K& cpu, uint16_t op) {
    uint32_t displacement = SignExtend(cpu.NextWord(), 1);
    if (Condition(cpu, (op >> 8) & 15)) {
        cpu.instruction_cycles += timing::kDecrementConditionTrue;
        return;
    }
    uint32_t& reg = cpu.d[Ry(op)];
    uint16_t count = uint16_t(reg - 1);
    reg = (reg & 0xFFFF0000u) | count;
    if (count == 0xFFFF) {
        cpu.instruction_cycles += timing::kDecrementExpired;
        return;
    }
    cpu.pc = cpu.instruction_address + 2 + displacement;
    cpu.instruction_cycles += timing::kDecrementBranch;
}

// Scc writes without reading the operand first.
void SetOnCondition(M68K& cpu, uint16_t op) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 0);
    bool condition = Condition(cpu, (op >> 8) & 15);
    cpu.WriteOperand(operand, 0, condition ? 0xFF : 0);
    cpu.instruction_cycles += timing::SetOnCondition(EaOf(op), condition);
}

// ADDQ (bit 8 clear) and SUBQ of 1-8; to an address register all 32 bits, flags kept.
void QuickArithmetic(M68K& cpu, uint16_t op) {
    int size = Size(op);
    bool subtract = op & 0x0100;
    uint32_t quick = Rx(op) == 0 ? 8 : Rx(op);
    int mode = Mode(op);
    if (mode == 1) {
        uint32_t& reg = cpu.a[Ry(op)];
        reg = subtract ? reg - quick : reg + quick;
        cpu.instruction_cycles += timing::AddQuick(size, timing::Ea::AddressRegister);
        return;
    }
    Operand operand = cpu.DecodeAddress(mode, Ry(op), size);
    uint32_t value = cpu.ReadOperand(operand, size);
    uint32_t result = subtract ? cpu.SubtractFlags(value, quick, size, false, false, true)
                               : AddWithFlags(cpu, quick, value, size, false);
    cpu.WriteOperand(operand, size, result);
    cpu.instruction_cycles += subtract ? timing::SubtractQuick(size, EaOf(op)) : timing::AddQuick(size, EaOf(op));
}

}  // namespace

void ExecuteQuickAndConditions(M68K& cpu, uint16_t op) {
    if (Size(op) != 3)
        QuickArithmetic(cpu, op);
    else if (Mode(op) == 1)
        DecrementAndBranch(cpu, op);
    else
        SetOnCondition(cpu, op);
}

// BRA, BSR and Bcc: a low byte of 0 takes a 16-bit displacement from the next word.
void ExecuteBranch(M68K& cpu, uint16_t op) {
    int condition = (op >> 8) & 15;
    uint32_t displacement = SignExtend(op & 0xFF, 0);
    bool word = (op & 0xFF) == 0;
    if (word) displacement = SignExtend(cpu.NextWord(), 1);
    uint32_t target = cpu.instruction_address + 2 + displacement;
    if (condition == 1) {
        cpu.Push32(cpu.pc);
        cpu.pc = target;
        cpu.instruction_cycles += timing::kBranchToSubroutine;
    } else if (condition == 0) {
        cpu.pc = target;
        cpu.instruction_cycles += timing::kBranchAlways;
    } else if (Condition(cpu, condition)) {
        cpu.pc = target;
        cpu.instruction_cycles += timing::kBranchTaken;
    } else {
        cpu.instruction_cycles += word ? timing::kBranchNotTakenWord : timing::kBranchNotTakenShort;
    }
}

}  // namespace korvex::interp
