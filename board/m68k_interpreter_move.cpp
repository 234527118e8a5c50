#include "board/m68k_interpreter.h"

namespace korvex::interp {

// MOVE.B, MOVE.L and MOVE.W (lines 1, 2, 3); destination mode 1 is MOVEA.
void ExecuteMove(M68K& cpu, uint16_t op) {
    static constexpr int kSizeOfLine[4] = {0, 0, 2, 1};
    int size = kSizeOfLine[op >> 12];
    Operand source = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t value = cpu.ReadOperand(source, size);
    int destination_mode = (op >> 6) & 7;
    int destination_reg = Rx(op);
    if (destination_mode == 1) {
        cpu.a[destination_reg] = SignExtend(value, size);
        cpu.instruction_cycles += timing::MoveAddress(size, EaOf(op));
        return;
    }
    Operand destination = cpu.DecodeAddress(destination_mode, destination_reg, size);
    cpu.WriteOperand(destination, size, value);
    SetLogicFlags(cpu, value, size);
    cpu.instruction_cycles += timing::Move(size, EaOf(op), timing::EaOf(destination_mode, destination_reg));
}

// MOVEQ; bit 8 is ignored.
void ExecuteMoveQuick(M68K& cpu, uint16_t op) {
    uint32_t value = SignExtend(op & 0xFF, 0);
    cpu.d[Rx(op)] = value;
    SetLogicFlags(cpu, value, 2);
    cpu.instruction_cycles += timing::kMoveQuick;
}

}  // namespace korvex::interp
