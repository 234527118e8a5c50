#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

// DBcc: the displacement word comes first; a false condition counts Dn's low word down and
// branches until it wraps to 0xFFFF.
inline void DecrementAndBranch(M68K& cpu, uint16_t op, int condition) {
    // The displacement is fetched even when the condition holds, so pc always moves past the
    // extension word.
    uint32_t displacement = SignExtend(cpu.NextWord(), 1);
    if (Condition(cpu, condition)) {
        cpu.instruction_cycles += timing::kDecrementConditionTrue;
        return;
    }
    uint32_t& reg = cpu.d[Ry(op)];
    // Only the low word counts down; the high word is kept. For example, 0x12340000 becomes
    // 0x1234FFFF and falls through without branching.
    uint16_t count = uint16_t(reg - 1);
    reg = (reg & 0xFFFF0000u) | count;
    if (count == 0xFFFF) {
        cpu.instruction_cycles += timing::kDecrementExpired;
        return;
    }
    // The target is relative to the displacement word's own address, which is the opcode's address
    // plus 2.
    cpu.pc = cpu.instruction_address + 2 + displacement;
    cpu.instruction_cycles += timing::kDecrementBranch;
}

template <int kCondition>
void DecrementAndBranchOn(M68K& cpu, uint16_t op) {
    DecrementAndBranch(cpu, op, kCondition);
}

// Scc writes without reading the operand first.
void SetOnCondition(M68K& cpu, uint16_t op) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 0);
    // Bits 8-11 hold the condition; the byte operand gets 0xFF when it holds and 0 when it does
    // not.
    bool condition = Condition(cpu, (op >> 8) & 15);
    cpu.WriteOperand(operand, 0, condition ? 0xFF : 0);
    cpu.instruction_cycles += timing::SetOnCondition(EaOf(op), condition);
}

// ADDQ (bit 8 clear) and SUBQ of 1-8; to an address register all 32 bits, flags kept.
void QuickArithmetic(M68K& cpu, uint16_t op) {
    int size = Size(op);
    bool subtract = op & 0x0100;
    // A zero field encodes 8, so the amount is always 1-8.
    uint32_t quick = Rx(op) == 0 ? 8 : Rx(op);
    int mode = Mode(op);
    // Mode 1 is an address register: the full 32 bits change whatever the size, no flags change,
    // and the AddQuick cost is charged for both directions.
    if (mode == 1) {
        uint32_t& reg = cpu.a[Ry(op)];
        reg = subtract ? reg - quick : reg + quick;
        cpu.instruction_cycles += timing::AddQuick(size, timing::Ea::AddressRegister);
        return;
    }
    Operand operand = cpu.DecodeAddress(mode, Ry(op), size);
    uint32_t value = cpu.ReadOperand(operand, size);
    // SUBQ computes value minus quick. AddWithFlags takes quick first and the destination second.
    uint32_t result = subtract ? cpu.SubtractFlags(value, quick, size, false, false, true)
                               : AddWithFlags(cpu, quick, value, size, false);
    cpu.WriteOperand(operand, size, result);
    cpu.instruction_cycles += subtract ? timing::SubtractQuick(size, EaOf(op)) : timing::AddQuick(size, EaOf(op));
}

// ADDQ and SUBQ of one size and mode, as QuickArithmetic runs them.
template <int kSize, int kMode, bool kSubtract>
void QuickForm(M68K& cpu, uint16_t op) {
    uint32_t quick = Rx(op) == 0 ? 8 : Rx(op);
    // Resolved at compile time, so each instantiation holds only one of the two paths.
    if constexpr (kMode == 1) {
        uint32_t& reg = cpu.a[Ry(op)];
        reg = kSubtract ? reg - quick : reg + quick;
        cpu.instruction_cycles += timing::AddQuick(kSize, timing::Ea::AddressRegister);
    } else {
        Operand operand = DecodeOperand<kMode, kSize>(cpu, Ry(op));
        uint32_t value = ReadOperand<kMode, kSize>(cpu, operand);
        uint32_t result = kSubtract ? cpu.SubtractFlags(value, quick, kSize, false, false, true)
                                    : AddWithFlags(cpu, quick, value, kSize, false);
        WriteOperand<kMode, kSize>(cpu, operand, result);
        cpu.instruction_cycles +=
            kSubtract ? timing::SubtractQuick(kSize, EaOf<kMode>(op)) : timing::AddQuick(kSize, EaOf<kMode>(op));
    }
}

}  // namespace

// Size field 3 means Scc or DBcc. Mode 1 (address register direct) marks DBcc, and any other mode
// is Scc.
void ExecuteQuickAndConditions(M68K& cpu, uint16_t op) {
    if (Size(op) != 3)
        QuickArithmetic(cpu, op);
    else if (Mode(op) == 1)
        DecrementAndBranch(cpu, op, (op >> 8) & 15);
    else
        SetOnCondition(cpu, op);
}

namespace {

// BRA, BSR and Bcc: a low byte of 0 takes a 16-bit displacement from the next word.
inline void Branch(M68K& cpu, uint16_t op, int condition) {
    // A short displacement is the sign-extended low byte: 0xFE is -2.
    uint32_t displacement = SignExtend(op & 0xFF, 0);
    bool word = (op & 0xFF) == 0;
    if (word) displacement = SignExtend(cpu.NextWord(), 1);
    // Example: a BRA at 0x1000 with low byte 0xFE targets 0x1000 + 2 - 2 = 0x1000, branching to
    // itself.
    uint32_t target = cpu.instruction_address + 2 + displacement;
    // Condition 1 encodes BSR. It pushes cpu.pc, which already points past any displacement word,
    // as the return address.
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
        // Not-taken cost depends on whether a displacement word was fetched.
        cpu.instruction_cycles += word ? timing::kBranchNotTakenWord : timing::kBranchNotTakenShort;
    }
}

// The branch of a condition known when the handler is made.
template <int kCondition>
void BranchOn(M68K& cpu, uint16_t op) {
    Branch(cpu, op, kCondition);
}

}  // namespace

void ExecuteBranch(M68K& cpu, uint16_t op) { Branch(cpu, op, (op >> 8) & 15); }

void AddQuickHandlers(Handler* table) {
    Handler quick[3][8][2];
    Handler branch[16], decrement_and_branch[16];
    // One handler per condition code, so the table entry carries its condition instead of
    // re-extracting it.
    ForEach<16>([&](auto condition) {
        branch[condition] = BranchOn<decltype(condition)::value>;
        decrement_and_branch[condition] = DecrementAndBranchOn<decltype(condition)::value>;
    });
    ForEach<3>([&](auto size) {
        ForEach<8>([&](auto mode) {
            constexpr int kSize = decltype(size)::value, kMode = decltype(mode)::value;
            quick[kSize][kMode][0] = QuickForm<kSize, kMode, false>;
            quick[kSize][kMode][1] = QuickForm<kSize, kMode, true>;
        });
    });
    for (int op = 0x5000; op < 0x6000; ++op) {
        const int size = Size(uint16_t(op)), mode = Mode(uint16_t(op));
        if (size != 3)
            table[op] = quick[size][mode][(op & 0x0100) != 0 ? 1 : 0];
        else if (mode == 1)
            table[op] = decrement_and_branch[(op >> 8) & 15];
    }
    for (int op = 0x6000; op < 0x7000; ++op) table[op] = branch[(op >> 8) & 15];
}

}  // namespace korvex::interp
