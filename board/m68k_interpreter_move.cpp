#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

constexpr int kSizeOfLine[4] = {0, 0, 2, 1};

// MOVE of one size and pair of modes; destination mode 1 is MOVEA.
template <int kSize, int kSourceMode, int kDestinationMode>
void Move(M68K& cpu, uint16_t op) {
    Operand source = DecodeOperand<kSourceMode, kSize>(cpu, Ry(op));
    uint32_t value = ReadOperand<kSourceMode, kSize>(cpu, source);
    if constexpr (kDestinationMode == 1) {
        cpu.a[Rx(op)] = SignExtend(value, kSize);
        cpu.instruction_cycles += timing::MoveAddress(kSize, EaOf<kSourceMode>(op));
    } else {
        Operand destination = DecodeOperand<kDestinationMode, kSize>(cpu, Rx(op));
        WriteOperand<kDestinationMode, kSize>(cpu, destination, value);
        SetLogicFlags(cpu, value, kSize);
        cpu.instruction_cycles += timing::Move(kSize, EaOf<kSourceMode>(op), timing::EaOf(kDestinationMode, Rx(op)));
    }
}

}  // namespace

// MOVE.B, MOVE.L and MOVE.W (lines 1, 2, 3); destination mode 1 is MOVEA.
void ExecuteMove(M68K& cpu, uint16_t op) {
    int size = kSizeOfLine[op >> 12];
    Operand source = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t value = cpu.ReadOperand(source, size);
    int destination_mode = (op >> 6) & 7;
    int destination_reg = Rx(op);
    if (destination_mode == 1) {
        // MOVEA sign-extends the value into the whole address register and leaves the condition
        // codes alone, so there is no SetLogicFlags on this path.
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
    // The low byte is sign-extended as a byte, so 0x80 becomes 0xFFFFFF80; the flags are then set
    // on the full long result.
    uint32_t value = SignExtend(op & 0xFF, 0);
    cpu.d[Rx(op)] = value;
    SetLogicFlags(cpu, value, 2);
    cpu.instruction_cycles += timing::kMoveQuick;
}

void AddMoveHandlers(Handler* table) {
    for (int line = 1; line <= 3; ++line) {
        Handler forms[8][8];
        auto fill = [&forms](auto size) {
            ForEach<8>([&](auto source) {
                ForEach<8>([&](auto destination) {
                    forms[source][destination] = Move<size, decltype(source)::value, decltype(destination)::value>;
                });
            });
        };
        // Turns the run-time size into a type so that fill can pass it on as a template argument.
        switch (kSizeOfLine[line]) {
            case 0: fill(std::integral_constant<int, 0>{}); break;
            case 1: fill(std::integral_constant<int, 1>{}); break;
            default: fill(std::integral_constant<int, 2>{}); break;
        }
        // Each of the line's 4096 opcodes takes the form for its source mode and its destination
        // mode (bits 8-6). Register numbers are still read from op at run time.
        for (int low = 0; low < 0x1000; ++low) {
            const uint16_t op = uint16_t(line << 12 | low);
            table[op] = forms[Mode(op)][(op >> 6) & 7];
        }
    }
}

}  // namespace korvex::interp
