#include "board/m68k_interpreter.h"

namespace korvex::interp {

namespace {

using timing::Ea;

// MOVEM. Registers to memory with -(An) walk down from An with the mask reversed (bit 0 is a7);
// every other form walks up with bit 0 as d0. Words loaded into registers are sign-extended.
void MoveMultiple(M68K& cpu, uint16_t op, bool to_registers) {
    // Bit 6 selects long transfers; otherwise words.
    int size = (op & 0x40) ? 2 : 1;
    uint16_t list = cpu.NextWord();
    int mode = Mode(op);
    int reg = Ry(op);
    uint32_t step = kSizeBytes[size];
    Ea ea = EaOf(op);
    // Predecrement store: bit 0 maps to R(15), a7, and is written first at the highest address.
    // With mask 0x8001 and long size, a7 goes to An-4 and d0 to An-8. An is left at the last
    // address written.
    if (!to_registers && mode == 4) {
        uint32_t address = cpu.a[reg];
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(list >> bit & 1)) continue;
            address -= step;
            cpu.Write(address, size, cpu.R(15 - bit));
        }
        cpu.a[reg] = address;
    } else if (to_registers && mode == 3) {
        uint32_t address = cpu.a[reg];
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(list >> bit & 1)) continue;
            // Loaded words are sign-extended to 32 bits: 0x8000 becomes 0xFFFF8000.
            cpu.R(bit) = SignExtend(cpu.Read(address, size), size);
            address += step;
        }
        cpu.a[reg] = address;
    } else {
        Operand operand = cpu.DecodeAddress(mode, reg, size);
        bool addressed = operand.kind == Operand::Memory || operand.kind == Operand::ProgramMemory;
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(list >> bit & 1)) continue;
            if (to_registers) {
                cpu.R(bit) = SignExtend(cpu.ReadOperand(operand, size), size);
            } else {
                cpu.WriteOperand(operand, size, cpu.R(bit));
            }
            // A register or immediate operand (not a 68000 form) takes every transfer itself.
            if (addressed) operand.value += step;
        }
    }
    // The cost scales with the number of registers in the mask.
    cpu.instruction_cycles += timing::Movem(to_registers, size, ea, timing::OneBits(list));
}

void ReturnFromException(M68K& cpu) {
    // RTE pops a status word at a7 and a long pc at a7+2, 6 bytes in all. a7 is advanced before
    // the status word is applied.
    uint16_t status = uint16_t(cpu.Read(cpu.a[7], 1));
    uint32_t target = cpu.Read(cpu.a[7] + 2, 2);
    cpu.a[7] += 6;
    cpu.pc = target;
    cpu.SetStatusRegister(status);
    cpu.instruction_cycles += timing::kReturnRestoring;
}

void ReturnRestoringConditions(M68K& cpu) {
    // RTR restores only the condition codes from the stacked word; the rest of the status register
    // is kept.
    uint16_t conditions = uint16_t(cpu.Read(cpu.a[7], 1));
    cpu.pc = cpu.Read(cpu.a[7] + 2, 2);
    cpu.a[7] += 6;
    cpu.SetConditionCodes(conditions);
    cpu.jumped = 1;
    cpu.instruction_cycles += timing::kReturnRestoring;
}

void ReturnFromSubroutine(M68K& cpu) {
    cpu.pc = cpu.Read(cpu.a[7], 2);
    cpu.a[7] += 4;
    cpu.jumped = 1;
    cpu.instruction_cycles += timing::kReturn;
}

void Stop(M68K& cpu) {
    // The immediate word is loaded into SR before the stopped flag is raised.
    cpu.SetStatusRegister(cpu.NextWord());
    cpu.stopped = 1;
    cpu.instruction_cycles += timing::kSimple;
}

void TrapOnOverflow(M68K& cpu) {
    // TRAPV takes exception 7 only when V is set; otherwise it only costs cycles.
    if (cpu.v) {
        cpu.Exception(7, cpu.pc, -1);
        cpu.instruction_cycles += timing::kTrapOnOverflowTaken;
    } else {
        cpu.instruction_cycles += timing::kTrapOnOverflow;
    }
}

void Link(M68K& cpu, int reg) {
    // LINK A6,#-8 with a7 at 0x1000 stores the old A6 at 0xFFC, sets A6 to 0xFFC and leaves a7 at
    // 0xFF4.
    uint32_t displacement = SignExtend(cpu.NextWord(), 1);
    // An is read before a7 drops, so LINK A7 stores the value a7 had beforehand.
    uint32_t old = cpu.a[reg];
    cpu.a[7] -= 4;
    cpu.Write(cpu.a[7], 2, old);
    cpu.a[reg] = cpu.a[7];
    cpu.a[7] += displacement;
    cpu.instruction_cycles += timing::kLink;
}

void Unlink(M68K& cpu, int reg) {
    // UNLK: a7 takes An, the long there is popped, then assigned to An.
    cpu.a[7] = cpu.a[reg];
    uint32_t value = cpu.Read(cpu.a[7], 2);
    cpu.a[7] += 4;
    cpu.a[reg] = value;  // UNLK A7 leaves a7 at the long read
    cpu.instruction_cycles += timing::kUnlink;
}

// Bit 3 set: USP to An; clear: An to USP. In user state the user stack pointer is a7 itself.
void MoveUserStackPointer(M68K& cpu, uint16_t op) {
    // In supervisor state the user stack pointer is held in other_sp.
    uint32_t& usp = cpu.s ? cpu.other_sp : cpu.a[7];
    if (op & 8)
        cpu.a[Ry(op)] = usp;
    else
        usp = cpu.a[Ry(op)];
    cpu.instruction_cycles += timing::kSimple;
}

// JSR (bit 6 clear) and JMP (set) to the operand's address.
void Jump(M68K& cpu, uint16_t op) {
    int mode = Mode(op);
    int reg = Ry(op);
    // Only the effective address in operand.value is used; the operand is not read.
    Operand operand = cpu.DecodeAddress(mode, reg, 2);
    if (!(op & 0x40)) {
        // JSR pushes cpu.pc, which already points past any extension words.
        cpu.Push32(cpu.pc);
        cpu.instruction_cycles += timing::Jsr(EaOf(op));
    } else {
        cpu.instruction_cycles += timing::Jmp(EaOf(op));
    }
    cpu.pc = operand.value;
    // Fixed targets (abs.W, abs.L, d16(PC), immediate) are not computed jumps.
    cpu.jumped = (mode == 7 && reg != 3) ? 0 : 1;
}

void Check(M68K& cpu, uint16_t op) {
    Operand source = cpu.DecodeAddress(Mode(op), Ry(op), 1);
    // CHK compares Dx's low word as signed against the source word, trapping with exception 6 when
    // it is below 0 or above the bound. With bound 10 and value 11 it traps with N clear. Other
    // flags are not changed here.
    auto bound = int16_t(cpu.ReadOperand(source, 1));
    auto value = int16_t(cpu.d[Rx(op)]);
    bool trapped = value < 0 || value > bound;
    if (trapped) {
        cpu.n = value < 0;
        cpu.Exception(6, cpu.pc, -1);
    }
    cpu.instruction_cycles += timing::Check(EaOf(op), trapped);
}

// NEGX, CLR, NEG, NOT by the opcode's second nibble.
void Unary(M68K& cpu, uint16_t op) {
    int size = Size(op);
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
    uint32_t result = 0;
    switch ((op >> 8) & 0xF) {
        // Second nibble 0 is NEGX and 4 is NEG; both subtract the operand from zero.
        case 0x0: result = cpu.SubtractFlags(0, cpu.ReadOperand(operand, size), size, true, true, true); break;
        case 0x2:
            // CLR does not read the operand; the shared write below stores 0.
            cpu.z = 1;
            cpu.n = cpu.v = cpu.c = 0;
            break;
        case 0x4: result = cpu.SubtractFlags(0, cpu.ReadOperand(operand, size), size, false, false, true); break;
        default:
            // NOT, masked to the size: byte 0x0F becomes 0xF0.
            result = ~cpu.ReadOperand(operand, size) & kSizeMask[size];
            SetLogicFlags(cpu, result, size);
            break;
    }
    cpu.WriteOperand(operand, size, result);
    cpu.instruction_cycles += timing::Unary(size, EaOf(op));
}

// Size 3 of 0x40xx, 0x44xx, 0x46xx: MOVE from SR, to CCR, to SR.
void MoveStatus(M68K& cpu, uint16_t op) {
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 1);
    switch ((op >> 8) & 0xF) {
        case 0x0:
            // MOVE from SR writes the packed word and leaves the status unchanged.
            cpu.WriteOperand(operand, 1, cpu.StatusRegister());
            cpu.instruction_cycles += timing::MoveFromStatus(EaOf(op));
            return;
        // MOVE to CCR loads only the condition codes; 0x46 replaces the whole status register.
        case 0x4: cpu.SetConditionCodes(uint16_t(cpu.ReadOperand(operand, 1))); break;
        default: cpu.SetStatusRegister(uint16_t(cpu.ReadOperand(operand, 1))); break;
    }
    cpu.instruction_cycles += timing::MoveToStatus(EaOf(op));
}

// 0x48xx: NBCD, SWAP, PEA, EXT and MOVEM registers to memory.
void Group48(M68K& cpu, uint16_t op) {
    int size = Size(op);
    int mode = Mode(op);
    if (size == 0) {
        NegateDecimal(cpu, op);
    } else if (size == 1 && mode == 0) {
        uint32_t& reg = cpu.d[Ry(op)];
        // SWAP exchanges halves: 0x12345678 becomes 0x56781234.
        reg = reg >> 16 | reg << 16;
        SetLogicFlags(cpu, reg, 2);
        cpu.instruction_cycles += timing::kSimple;
    } else if (size == 1) {
        Operand operand = cpu.DecodeAddress(mode, Ry(op), 2);
        // PEA pushes the effective address itself, not the memory it names.
        cpu.Push32(operand.value);
        cpu.instruction_cycles += timing::Pea(EaOf(op));
    } else if (mode == 0) {
        uint32_t& reg = cpu.d[Ry(op)];
        if (size == 2) {
            // EXT.W sign-extends the low byte into the low word and keeps the high word:
            // 0x00123480 becomes 0x0012FF80.
            reg = (reg & 0xFFFF0000u) | (SignExtend(reg, 0) & 0xFFFF);
            SetLogicFlags(cpu, reg, 1);
        } else {
            reg = SignExtend(reg, 1);
            SetLogicFlags(cpu, reg, 2);
        }
        cpu.instruction_cycles += timing::kSimple;
    } else {
        MoveMultiple(cpu, op, false);
    }
}

// 0x4Axx: TAS (size 3, reads then writes with bit 7 set) or TST.
void TestGroup(M68K& cpu, uint16_t op) {
    int size = Size(op);
    if (size == 3) {
        Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), 0);
        uint32_t value = cpu.ReadOperand(operand, 0);
        // Flags come from the byte as read, before bit 7 is set.
        SetLogicFlags(cpu, value, 0);
        cpu.WriteOperand(operand, 0, value | 0x80);
        cpu.instruction_cycles += timing::TestAndSet(EaOf(op));
        return;
    }
    Operand operand = cpu.DecodeAddress(Mode(op), Ry(op), size);
    SetLogicFlags(cpu, cpu.ReadOperand(operand, size), size);
    cpu.instruction_cycles += timing::Test(size, EaOf(op));
}

// 0x4E40-0x4EFF.
bool Group4E(M68K& cpu, uint16_t op) {
    switch (op) {
        // RESET only charges cycles here.
        case 0x4E70: cpu.instruction_cycles += timing::kReset; return true;
        case 0x4E71: cpu.instruction_cycles += timing::kSimple; return true;
        case 0x4E72: Stop(cpu); return true;
        case 0x4E73: ReturnFromException(cpu); return true;
        case 0x4E75: ReturnFromSubroutine(cpu); return true;
        case 0x4E76: TrapOnOverflow(cpu); return true;
        case 0x4E77: ReturnRestoringConditions(cpu); return true;
        default: break;
    }
    // The exact opcodes above are checked first, so 0x4E70-0x4E77 never reach these masks.
    if ((op & 0xFFF0) == 0x4E40) {
        // TRAP #n raises exception 32 + n.
        cpu.Exception(32 + (op & 15), cpu.pc, -1);
        cpu.instruction_cycles += timing::kTrap;
    } else if ((op & 0xFFF8) == 0x4E50) {
        Link(cpu, Ry(op));
    } else if ((op & 0xFFF8) == 0x4E58) {
        Unlink(cpu, Ry(op));
    } else if ((op & 0xFFF0) == 0x4E60) {
        MoveUserStackPointer(cpu, op);
    } else if ((op & 0xFF80) == 0x4E80) {
        Jump(cpu, op);
    } else {
        return false;
    }
    return true;
}

// LEA of one mode.
template <int kMode>
void LoadAddress(M68K& cpu, uint16_t op) {
    cpu.a[Rx(op)] = DecodeOperand<kMode, 2>(cpu, Ry(op)).value;
    cpu.instruction_cycles += timing::Lea(EaOf<kMode>(op));
}

// TST of one size and mode.
template <int kSize, int kMode>
void TestForm(M68K& cpu, uint16_t op) {
    Operand operand = DecodeOperand<kMode, kSize>(cpu, Ry(op));
    SetLogicFlags(cpu, ReadOperand<kMode, kSize>(cpu, operand), kSize);
    cpu.instruction_cycles += timing::Test(kSize, EaOf<kMode>(op));
}

}  // namespace

void ExecuteMiscellaneous(M68K& cpu, uint16_t op) {
    if (Group4E(cpu, op)) return;
    // LEA matches bits 8-6 of 111 in any register field; CHK matches 110 just below.
    if ((op & 0xF1C0) == 0x41C0) {
        cpu.a[Rx(op)] = cpu.DecodeAddress(Mode(op), Ry(op), 2).value;
        cpu.instruction_cycles += timing::Lea(EaOf(op));
        return;
    }
    if ((op & 0xF1C0) == 0x4180) {
        Check(cpu, op);
        return;
    }
    int size = Size(op);
    switch (op & 0xFF00) {
        case 0x4000:
        case 0x4400:
        case 0x4600:
            if (size == 3)
                MoveStatus(cpu, op);
            else
                Unary(cpu, op);
            return;
        case 0x4200:
            // Size 3 in 0x42 has no form here and falls through to NotRun.
            if (size == 3) break;
            Unary(cpu, op);
            return;
        case 0x4800: Group48(cpu, op); return;
        case 0x4A00: TestGroup(cpu, op); return;
        case 0x4C00:
            // MOVEM to registers uses sizes 2 and 3 only.
            if (size < 2) break;
            MoveMultiple(cpu, op, true);
            return;
        default: break;
    }
    NotRun(cpu, op);
}

// The opcodes ExecuteMiscellaneous would pass through its checks to reach these forms go to
// them at once.
void AddMiscellaneousHandlers(Handler* table) {
    // One LEA handler per mode and one TST handler per size and mode.
    Handler load_address[8];
    Handler test[3][8];
    ForEach<8>([&](auto mode) {
        constexpr int kMode = decltype(mode)::value;
        load_address[kMode] = LoadAddress<kMode>;
        ForEach<3>([&](auto size) { test[decltype(size)::value][kMode] = TestForm<decltype(size)::value, kMode>; });
    });
    for (int op = 0x4000; op < 0x5000; ++op) {
        const int size = Size(uint16_t(op)), mode = Mode(uint16_t(op));
        if ((op & 0xFF00) == 0x4E00) continue;  // Group4E keeps its own order
        if ((op & 0xF1C0) == 0x41C0) {
            table[op] = load_address[mode];
        } else if ((op & 0xFF00) == 0x4A00 && size != 3) {
            table[op] = test[size][mode];
        } else if ((op & 0xFF00) == 0x4200 && size != 3) {
            // CLR with sizes 0-2 goes to Unary, which skips the reads the other decoders would do.
            table[op] = Unary;
        }
    }
    table[0x4E71] = [](M68K& cpu, uint16_t) { cpu.instruction_cycles += timing::kSimple; };
    table[0x4E75] = [](M68K& cpu, uint16_t) { ReturnFromSubroutine(cpu); };
    // 0x4E80-0x4EFF go straight to Jump, as Group4E would send them.
    for (int op = 0x4E80; op < 0x4F00; ++op) table[op] = Jump;
}

}  // namespace korvex::interp
