#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

enum class AluOp { Or, And, Add, Subtract };

// Or and And set N and Z from the result and clear V and C. Add and Subtract set all five flags, X
// included, and Subtract gives destination minus source.
inline uint32_t Apply(M68K& cpu, AluOp kind, uint32_t source, uint32_t destination, int size) {
    uint32_t result;
    switch (kind) {
        case AluOp::Or: result = source | destination; break;
        case AluOp::And: result = source & destination; break;
        case AluOp::Add: return AddWithFlags(cpu, source, destination, size, false);
        // SubtractFlags takes the minuend first, so the operands are swapped here; set_x makes X
        // follow the borrow.
        default: return cpu.SubtractFlags(destination, source, size, false, false, true);
    }
    SetLogicFlags(cpu, result, size);
    // The result is masked so no bits above the size are returned.
    return result & kSizeMask[size];
}

// ADD, SUB, AND, OR: bit 8 clear Dx = Dx op operand, set operand = operand op Dx.
void Arithmetic(M68K& cpu, uint16_t op, AluOp kind) {
    int size = Size(op);
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t value = cpu.ReadOperand(operand, size);
    // Only the low byte, word or long of Dx takes part.
    uint32_t reg = cpu.d[Rx(op)] & kSizeMask[size];
    // With bit 8 clear, the result goes only to the low part of Dx. With bit 8 set, it goes back
    // to the operand.
    if (!(op & 0x0100)) {
        uint32_t result = Apply(cpu, kind, value, reg, size);
        cpu.WriteOperand({Operand::DataRegister, uint32_t(Rx(op))}, size, result);
        cpu.instruction_cycles += timing::AluToRegister(size, EaOf(op));
    } else {
        // The operand decoded above is reused for the write, so a (An)+ or -(An) step happens only
        // once.
        cpu.WriteOperand(operand, size, Apply(cpu, kind, reg, value, size));
        cpu.instruction_cycles += timing::AluToOperand(size, EaOf(op));
    }
}

// Arithmetic for one operation, size, mode and direction (bit 8).
template <AluOp kKind, int kSize, int kMode, bool kToOperand>
void ArithmeticForm(M68K& cpu, uint16_t op) {
    // Mode 6 and 7 forms decode through DecodeAddress, and mode 7 also reads and writes through
    // the general routines, so pc-relative and immediate operands keep their kinds.
    Operand operand = DecodeOperand<kMode, kSize>(cpu, Ry(op));
    uint32_t value = ReadOperand<kMode, kSize>(cpu, operand);
    uint32_t reg = cpu.d[Rx(op)] & kSizeMask[kSize];
    if constexpr (!kToOperand) {
        uint32_t result = Apply(cpu, kKind, value, reg, kSize);
        WriteOperand<0, kSize>(cpu, {Operand::DataRegister, uint32_t(Rx(op))}, result);
        cpu.instruction_cycles += timing::AluToRegister(kSize, EaOf<kMode>(op));
    } else {
        WriteOperand<kMode, kSize>(cpu, operand, Apply(cpu, kKind, reg, value, kSize));
        cpu.instruction_cycles += timing::AluToOperand(kSize, EaOf<kMode>(op));
    }
}

// CMP of one size and mode.
template <int kSize, int kMode>
void CompareForm(M68K& cpu, uint16_t op) {
    Operand operand = DecodeOperand<kMode, kSize>(cpu, Ry(op));
    uint32_t value = ReadOperand<kMode, kSize>(cpu, operand);
    // Sets flags from Dx minus the operand and writes nothing; set_x is false, so X is left alone.
    cpu.SubtractFlags(cpu.d[Rx(op)], value, kSize, false, false, false);
    cpu.instruction_cycles += timing::Compare(kSize, EaOf<kMode>(op));
}

// ADDA, SUBA: a word source is sign-extended, all 32 bits of Ax change, flags kept.
void AddressArithmetic(M68K& cpu, uint16_t op, bool subtract) {
    // Bit 8 selects a long source; otherwise the source is a word.
    int size = (op & 0x0100) ? 2 : 1;
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t value = SignExtend(cpu.ReadOperand(operand, size), size);
    uint32_t& reg = cpu.a[Rx(op)];
    // No flags change and the whole register is written. For example, ADDA.W with source 0xFFFF
    // subtracts 1 from Ax.
    reg = subtract ? reg - value : reg + value;
    cpu.instruction_cycles += timing::AddressArithmetic(size, EaOf(op));
}

// ADDX, SUBX: bit 3 selects -(Ay),-(Ax); the source register is lowered first.
void Extended(M68K& cpu, uint16_t op, bool subtract) {
    int size = Size(op);
    // With bit 3 set, both operands are -(An), and the source register is lowered and read before
    // the destination.
    bool memory = op & 8;
    Operand source{Operand::DataRegister, uint32_t(Ry(op))};
    Operand destination{Operand::DataRegister, uint32_t(Rx(op))};
    if (memory) {
        source = cpu.DecodeAddress(4, Ry(op), size);
        destination = cpu.DecodeAddress(4, Rx(op), size);
    }
    uint32_t a = cpu.ReadOperand(source, size);
    uint32_t b = cpu.ReadOperand(destination, size);
    // with_x adds or subtracts X, and Z can only be cleared, so a zero test over several words
    // needs Z set before the chain starts.
    uint32_t result = subtract ? cpu.SubtractFlags(b, a, size, true, true, true) : AddWithFlags(cpu, a, b, size, true);
    cpu.WriteOperand(destination, size, result);
    cpu.instruction_cycles +=
        subtract ? timing::SubtractExtended(size, memory) : timing::AddExtended(size, memory);
}

void Exchange(M68K& cpu, uint16_t op) {
    // The default pair is Dx and Ay. With size field 1, mode 0 swaps two data registers and mode 1
    // swaps two address registers.
    uint32_t* first = &cpu.d[Rx(op)];
    uint32_t* second = &cpu.a[Ry(op)];
    if (Size(op) == 1) {
        if (Mode(op) == 0) second = &cpu.d[Ry(op)];
        if (Mode(op) == 1) first = &cpu.a[Rx(op)];
    }
    uint32_t held = *first;
    *first = *second;
    *second = held;
    cpu.instruction_cycles += timing::kExchange;
}

}  // namespace

void ExecuteOrDivide(M68K& cpu, uint16_t op) {
    // Size field 3 is divide, signed when bit 8 is set. Bits 4-8 equal to 10000 send the opcode to
    // the decimal routine with subtract true. The rest is OR.
    if (Size(op) == 3)
        Divide(cpu, op, op & 0x0100);
    else if ((op & 0x01F0) == 0x0100)
        DecimalAddSubtract(cpu, op, true);
    else
        Arithmetic(cpu, op, AluOp::Or);
}

void ExecuteAddSubtract(M68K& cpu, uint16_t op) {
    bool subtract = (op >> 12) == 0x9;
    // Size field 3 is the address-register form. Bit 8 with mode 0 or 1 is the X form. Everything
    // else is plain ADD or SUB.
    if (Size(op) == 3)
        AddressArithmetic(cpu, op, subtract);
    else if ((op & 0x0100) && Mode(op) <= 1)
        Extended(cpu, op, subtract);
    else
        Arithmetic(cpu, op, subtract ? AluOp::Subtract : AluOp::Add);
}

void ExecuteCompareEor(M68K& cpu, uint16_t op) {
    int size = Size(op);
    // Size 3 is CMPA, bit 8 clear is CMP, bit 8 with mode 1 is CMPM, and any other bit-8 form is
    // EOR of Dx into the operand.
    if (size == 3) {
        // CMPA compares all 32 bits, a word source sign-extended.
        size = (op & 0x0100) ? 2 : 1;
        Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
        uint32_t value = SignExtend(cpu.ReadOperand(operand, size), size);
        // Size 2 is passed so all 32 bits of Ax take part. For example, word source 0x8000
        // compares as 0xFFFF8000.
        cpu.SubtractFlags(cpu.a[Rx(op)], value, 2, false, false, false);
        cpu.instruction_cycles += timing::CompareAddress(size, EaOf(op));
    } else if (!(op & 0x0100)) {
        Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
        uint32_t value = cpu.ReadOperand(operand, size);
        cpu.SubtractFlags(cpu.d[Rx(op)], value, size, false, false, false);
        cpu.instruction_cycles += timing::Compare(size, EaOf(op));
    } else if (Mode(op) == 1) {
        // CMPM reads (Ay)+ first, then (Ax)+.
        uint32_t source = cpu.ReadOperand(cpu.DecodeAddress(3, Ry(op), size), size);
        uint32_t destination = cpu.ReadOperand(cpu.DecodeAddress(3, Rx(op), size), size);
        cpu.SubtractFlags(destination, source, size, false, false, false);
        cpu.instruction_cycles += timing::CompareMemory(size);
    } else {
        Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
        // EOR writes back through the operand decoded once above.
        uint32_t result = (cpu.ReadOperand(operand, size) ^ cpu.d[Rx(op)]) & kSizeMask[size];
        SetLogicFlags(cpu, result, size);
        cpu.WriteOperand(operand, size, result);
        cpu.instruction_cycles += timing::AluToOperand(size, EaOf(op));
    }
}

void ExecuteAndMultiply(M68K& cpu, uint16_t op) {
    int size = Size(op);
    // Size field 3 is multiply, signed when bit 8 is set. Bits 4-8 equal to 10000 send the opcode
    // to the decimal routine with subtract false. EXG is bit 8 with mode 0 or 1 and size 1 or 2.
    // The rest is AND.
    if (size == 3)
        Multiply(cpu, op, op & 0x0100);
    else if ((op & 0x01F0) == 0x0100)
        DecimalAddSubtract(cpu, op, false);
    else if ((op & 0x0100) && Mode(op) <= 1 && (size == 1 || size == 2))
        Exchange(cpu, op);
    else
        Arithmetic(cpu, op, AluOp::And);
}

// The opcodes that the group dispatchers above send to Arithmetic and to CMP get handlers
// made for their operation, size, mode and direction.
void AddAluHandlers(Handler* table) {
    // Indexed by AluOp, size, mode and direction; the lambdas below fill 4 * 3 * 8 * 2 = 192
    // arithmetic and 3 * 8 = 24 compare handlers.
    Handler arithmetic[4][3][8][2];
    Handler compare[3][8];
    ForEach<3>([&](auto size) {
        ForEach<8>([&](auto mode) {
            constexpr int kSize = decltype(size)::value, kMode = decltype(mode)::value;
            compare[kSize][kMode] = CompareForm<kSize, kMode>;
            ForEach<2>([&](auto to_operand) {
                constexpr bool kTo = decltype(to_operand)::value != 0;
                arithmetic[int(AluOp::Or)][kSize][kMode][kTo] = ArithmeticForm<AluOp::Or, kSize, kMode, kTo>;
                arithmetic[int(AluOp::And)][kSize][kMode][kTo] = ArithmeticForm<AluOp::And, kSize, kMode, kTo>;
                arithmetic[int(AluOp::Add)][kSize][kMode][kTo] = ArithmeticForm<AluOp::Add, kSize, kMode, kTo>;
                arithmetic[int(AluOp::Subtract)][kSize][kMode][kTo] =
                    ArithmeticForm<AluOp::Subtract, kSize, kMode, kTo>;
            });
        });
    });
    for (int op = 0x8000; op < 0xE000; ++op) {
        const int size = Size(uint16_t(op)), mode = Mode(uint16_t(op));
        const bool bit8 = (op & 0x0100) != 0;
        // Opcodes with size field 3 keep the dispatcher from the line table.
        if (size == 3) continue;
        AluOp kind;
        switch (op >> 12) {
            case 0x8:
                // A skipped opcode keeps its line dispatcher, so each skip here must match a test
                // in that dispatcher.
                if ((op & 0x01F0) == 0x0100) continue;  // SBCD
                kind = AluOp::Or;
                break;
            case 0x9:
            case 0xD:
                // This mirrors the X-form test in ExecuteAddSubtract.
                if (bit8 && mode <= 1) continue;  // SUBX, ADDX
                kind = (op >> 12) == 0x9 ? AluOp::Subtract : AluOp::Add;
                break;
            case 0xB:
                // Only CMP is specialised; the bit-8 forms, CMPM and EOR, stay with
                // ExecuteCompareEor.
                if (!bit8) table[op] = compare[size][mode];
                continue;
            case 0xC:
                if ((op & 0x01F0) == 0x0100) continue;                         // ABCD
                if (bit8 && mode <= 1 && (size == 1 || size == 2)) continue;  // EXG
                kind = AluOp::And;
                break;
            default: continue;
        }
        // bit8 selects the direction: 1 writes to the operand and 0 writes to Dx.
        table[op] = arithmetic[int(kind)][size][mode][bit8 ? 1 : 0];
    }
}

}  // namespace korvex::interp
