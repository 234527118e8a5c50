/*
 * Interprets Z80 instructions through tables of function pointers, one template instance per
 * opcode and index mode, so each handler's x, y and z decode folds to constants. Interpret fetches
 * each opcode, from a cached page pointer when the bus maps that page and through bus->Read
 * otherwise, bumps R and the instruction count, then calls a loop handler that stores pc, runs the
 * opcode, adds instruction_cycles to cycles and returns the next PC or a value with kLeaveLoop
 * set. DD and FD route through ExecutePrefixed into the IX and IY rows of kHandlers, while CB and
 * ED route through ExecuteCB and ExecuteED into their own tables. The fields halted, ei_delay and
 * jumped, set by the opcodes, tell the loop when to hand control back to its caller.
 */
#include "sound/z80.h"

#include "sound/z80_flags.h"
#include "sound/z80_timing.h"

namespace korvex {

namespace {

// Base cost of each opcode byte, added before the opcode runs; taken branches, prefixes and
// indexed operands add their extra cycles on top.
constexpr const uint8_t (&kBaseCycles)[256] = kZ80BaseCycles;
// Interrupt mode chosen by each ED IM opcode, indexed by that opcode's y field.
constexpr const uint8_t (&kImByY)[8] = kZ80ImByY;

// Index 6 in a y or z register field names the memory operand, (HL) or (IX+d), not a register.
constexpr int kMemoryOperand = 6;

}  // namespace

template <int kMode, int kOpcode>
void Z80::Run(Z80& z80) {
    // Under a DD or FD prefix this adds the same base cost as the plain opcode, on top of the 4
    // cycles per prefix that ExecutePrefixed has already counted.
    z80.instruction_cycles += kBaseCycles[kOpcode];
    z80.ExecuteOp<kMode, kOpcode>();
}

// The operand address arrives already resolved, because in the DDCB and FDCB forms the
// displacement comes before the opcode byte.
template <int kMode, int kOpcode>
void Z80::RunCB(Z80& z80, uint16_t address) {
    z80.ExecuteCBOp<kMode, kOpcode>(address);
}

void Z80::ExecutePrefixed(uint8_t opcode, int mode) {
    // A run of prefixes: each costs 4 cycles and one refresh, and the last decides.
    while (opcode == 0xDD || opcode == 0xFD) {
        // Mode 1 is IX and mode 2 is IY; for example, DD FD 21 runs as LD IY,nn and costs 8 prefix
        // cycles.
        mode = opcode == 0xDD ? 1 : 2;
        r = uint8_t(r + 1);
        instruction_cycles += 4;
        opcode = Fetch8();
    }
    // The final opcode may itself be CB, which passes the mode on to ExecuteCB, or ED, whose
    // handlers take no mode.
    kHandlers[mode][opcode](*this);
}

// One handler or case per opcode, so that the x, y and z switches below fold to the opcode's
// own code: VTRL_Z80_OP(n) names what opcode n gets.
#define VTRL_Z80_OPS4(n) VTRL_Z80_OP(n) VTRL_Z80_OP((n) + 1) VTRL_Z80_OP((n) + 2) VTRL_Z80_OP((n) + 3)
#define VTRL_Z80_OPS16(n) VTRL_Z80_OPS4(n) VTRL_Z80_OPS4((n) + 4) VTRL_Z80_OPS4((n) + 8) VTRL_Z80_OPS4((n) + 12)
#define VTRL_Z80_OPS64(n) \
    VTRL_Z80_OPS16(n) VTRL_Z80_OPS16((n) + 16) VTRL_Z80_OPS16((n) + 32) VTRL_Z80_OPS16((n) + 48)
// Expands VTRL_Z80_OP for 0 to 255 in order, so each table index equals its opcode.
#define VTRL_Z80_ALL_OPS VTRL_Z80_OPS64(0) VTRL_Z80_OPS64(64) VTRL_Z80_OPS64(128) VTRL_Z80_OPS64(192)

#define VTRL_Z80_OP(n) &Z80::Run<VTRL_Z80_MODE, (n)>,
// Row 0 uses HL, row 1 IX and row 2 IY, matching the mode values set in ExecutePrefixed.
const Z80::Handler Z80::kHandlers[3][256] = {
#define VTRL_Z80_MODE 0
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
#define VTRL_Z80_MODE 1
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
#define VTRL_Z80_MODE 2
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
};
#undef VTRL_Z80_OP

#define VTRL_Z80_OP(n) &Z80::RunCB<VTRL_Z80_MODE, (n)>,
const Z80::CBHandler Z80::kCBHandlers[3][256] = {
#define VTRL_Z80_MODE 0
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
#define VTRL_Z80_MODE 1
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
#define VTRL_Z80_MODE 2
    {VTRL_Z80_ALL_OPS},
#undef VTRL_Z80_MODE
};
#undef VTRL_Z80_OP

#define VTRL_Z80_OP(n) &Z80::RunED<(n)>,
// A single row, because ED opcodes work only with HL and ignore any DD or FD prefix.
const Z80::Handler Z80::kEDHandlers[256] = {VTRL_Z80_ALL_OPS};
#undef VTRL_Z80_OP


template <int kMode, int kOpcode>
inline void Z80::ExecuteOp() {
    const int mode = kMode;
    constexpr uint8_t opcode = kOpcode;
    int y = (opcode >> 3) & 7, z = opcode & 7;
    switch (opcode >> 6) {
    case 0: ExecuteX0<kMode, kOpcode>(); return;
    case 1:
        // 0x76 would decode as LD (HL),(HL), so it is taken as HALT instead.
        if (opcode == 0x76) {
            halted = 1;
        } else if (z == kMemoryOperand) {
            // With a memory operand the register side uses mode 0, so LD H,(IX+d) loads H and not
            // the high byte of IX.
            SetReg8(y, 0, Read8(OperandAddress(mode)));
        } else if (y == kMemoryOperand) {
            Write8(OperandAddress(mode), GetReg8(z, 0));
        } else {
            // Between two registers the mode does apply, so under DD, H and L stand for the halves
            // of IX.
            SetReg8(y, mode, GetReg8(z, mode));
        }
        return;
    case 2: Alu8(y, z == kMemoryOperand ? Read8(OperandAddress(mode)) : GetReg8(z, mode)); return;
    default: ExecuteX3<kMode, kOpcode>(); return;
    }
}

template <int kMode, int kOpcode>
inline void Z80::ExecuteX0() {
    const int mode = kMode;
    constexpr uint8_t opcode = kOpcode;
    int y = (opcode >> 3) & 7, z = opcode & 7, p = y >> 1, q = y & 1;
    switch (z) {
    case 0:
        if (y == 1) {
            ExAF();
        } else if (y >= 2) {
            // The displacement is fetched before the branch is decided, so pc always moves past
            // the operand.
            int8_t displacement = int8_t(Fetch8());
            bool taken;
            if (y == 2) {
                b = uint8_t(b - 1);
                taken = b != 0;
            } else {
                // y 3 is the unconditional JR, and y 4 to 7 test conditions 0 to 3.
                taken = y == 3 || Condition(y - 4);
            }
            if (taken) {
                pc = uint16_t(pc + displacement);
                // The unconditional JR gets no extra cycles here, so its table cost covers the
                // jump; the conditional forms and DJNZ add 5 only when taken.
                if (y != 3) instruction_cycles += 5;
            }
        }
        return;
    case 1:
        if (q == 0) SetPair(p, mode, Fetch16());
        else Add16(mode, GetPair(p, mode));
        return;
    case 2:
        switch (y) {
        // The BC and DE forms use mode 0 because a prefix swaps only HL.
        case 0: Write8(GetPair(0, 0), a); return;
        case 1: a = Read8(GetPair(0, 0)); return;
        case 2: Write8(GetPair(1, 0), a); return;
        case 3: a = Read8(GetPair(1, 0)); return;
        case 4: Write16(Fetch16(), GetPair(2, mode)); return;
        case 5: SetPair(2, mode, Read16(Fetch16())); return;
        case 6: Write8(Fetch16(), a); return;
        default: a = Read8(Fetch16()); return;
        }
    // INC rr and DEC rr wrap at 16 bits and leave the flags alone; for example, DEC BC with BC at
    // 0 gives 0xFFFF.
    case 3: SetPair(p, mode, uint16_t(GetPair(p, mode) + (q == 0 ? 1 : -1))); return;
    case 4:
    case 5:
        if (y == kMemoryOperand) {
            uint16_t address = OperandAddress(mode);
            uint8_t value = Read8(address);
            Write8(address, z == 4 ? Inc8(value) : Dec8(value));
        } else {
            uint8_t value = GetReg8(y, mode);
            SetReg8(y, mode, z == 4 ? Inc8(value) : Dec8(value));
        }
        return;
    case 6:
        if (y == kMemoryOperand) {
            // LD (HL),n; the indexed form below swaps in IX+d.
            uint16_t address = GetPair(2, 0);
            if (mode != 0) {
                // LD (IX+d),n: d before n, 19 cycles in all.
                address = uint16_t((mode == 1 ? ix : iy) + int8_t(Fetch8()));
                instruction_cycles += 5;
            }
            Write8(address, Fetch8());
        } else {
            SetReg8(y, mode, Fetch8());
        }
        return;
    default:
        switch (y) {
        case 4: Daa(); return;
        case 5: Cpl(); return;
        case 6: Scf(); return;
        case 7: Ccf(); return;
        // y 0 to 3 are the four accumulator rotates.
        default: RotateA(y); return;
        }
    }
}

template <int kMode, int kOpcode>
inline void Z80::ExecuteX3() {
    const int mode = kMode;
    constexpr uint8_t opcode = kOpcode;
    int y = (opcode >> 3) & 7, z = opcode & 7, p = y >> 1, q = y & 1;
    switch (z) {
    case 0:
        // RET cc sets jumped only when taken, and the 6 extra cycles are counted only then.
        if (Condition(y)) {
            pc = Pop();
            instruction_cycles += 6;
            jumped = 1;
        }
        return;
    case 1:
        if (q == 0) {
            uint16_t value = Pop();
            // POP AF puts the high byte into A and the low byte into F.
            if (p == 3) a = uint8_t(value >> 8), f = uint8_t(value);
            else SetPair(p, mode, value);
            return;
        }
        switch (p) {
        case 0: pc = Pop(), jumped = 1; return;
        case 1: Exx(); return;
        // JP (HL) loads pc from the pair without reading memory, and under a prefix it jumps to IX
        // or IY.
        case 2: pc = GetPair(2, mode), jumped = 1; return;
        default: sp = GetPair(2, mode); return;
        }
    case 2: {
        // The target is fetched even when the jump is not taken, so pc still moves past the
        // operand.
        uint16_t target = Fetch16();
        if (Condition(y)) pc = target;
        return;
    }
    case 3:
        switch (y) {
        case 0: pc = Fetch16(); return;
        case 1: ExecuteCB(mode); return;
        case 2: {
            uint8_t port = Fetch8();
            // The port's high address byte is A itself, and the low byte is the immediate.
            bus->Out(uint16_t(a * 256 + port), a);
            return;
        }
        case 3: {
            uint8_t port = Fetch8();
            a = bus->In(uint16_t(a * 256 + port));
            return;
        }
        case 4: {
            uint16_t stacked = Read16(sp);
            Write16(sp, GetPair(2, mode));
            SetPair(2, mode, stacked);
            return;
        }
        case 5: {
            // EX DE,HL always swaps HL; a prefix does not turn it into IX.
            uint16_t de = GetPair(1, 0);
            SetPair(1, 0, GetPair(2, 0));
            SetPair(2, 0, de);
            return;
        }
        case 6: iff1 = iff2 = 0; return;
        // ei_delay makes RunInLoop return after EI, so interrupts are looked at only once the next
        // instruction has run.
        default: iff1 = iff2 = 1, ei_delay = 1; return;
        }
    case 4: {
        uint16_t target = Fetch16();
        if (Condition(y)) {
            // pc already points past the two operand bytes, so that is the return address pushed.
            Push(pc);
            pc = target;
            instruction_cycles += 7;
        }
        return;
    }
    case 5:
        if (q == 0) {
            // PUSH AF puts A in the high byte and F in the low byte.
            Push(p == 3 ? uint16_t((a << 8) | f) : GetPair(p, mode));
        } else if (p == 0) {
            uint16_t target = Fetch16();
            Push(pc);
            pc = target;
        } else {
            ExecuteED();  // DD and FD never get here: Execute takes them as prefixes
        }
        return;
    case 6: Alu8(y, Fetch8()); return;
    default:
        Push(pc);
        // Opcode 0xFF has y 7 and goes to 0x38; opcode 0xC7 goes to 0.
        pc = uint16_t(y * 8);
        return;
    }
}

void Z80::ExecuteCB(int mode) {
    // In the DDCB and FDCB forms the displacement byte comes before the CB opcode byte.
    uint16_t address = mode == 0 ? GetPair(2, 0) : uint16_t((mode == 1 ? ix : iy) + int8_t(Fetch8()));
    uint8_t opcode = Fetch8();
    r = uint8_t(r + 1);
    kCBHandlers[mode][opcode](*this, address);
}

template <int kMode, int kOpcode>
inline void Z80::ExecuteCBOp(uint16_t address) {
    const int mode = kMode;
    constexpr uint8_t opcode = kOpcode;
    int x = opcode >> 6, y = (opcode >> 3) & 7, z = opcode & 7;
    // Every indexed CB opcode works on memory, even when z names a register.
    bool in_memory = mode != 0 || z == kMemoryOperand;

    uint8_t value;
    if (!in_memory) {
        instruction_cycles += 8;
        value = GetReg8(z, 0);
    } else {
        // For example, SET 0,(HL) costs 12 + 3 = 15 and BIT 0,(IX+d) costs 16; BIT adds no write,
        // so it skips the 3.
        instruction_cycles += (mode == 0 ? 12 : 16) + (x == 1 ? 0 : 3);
        value = Read8(address);
    }

    uint8_t result;
    switch (x) {
    case 0: result = RotShift(y, value); break;
    case 1: {
        // Bits 5 and 3: the register itself, H for (HL), the address's high byte for (IX+d).
        uint8_t bits53 = !in_memory ? value : mode == 0 ? h : uint8_t(address >> 8);
        BitFlags(y, value, bits53);
        return;
    }
    case 2: result = uint8_t(value & ~(1u << y)); break;
    default: result = uint8_t(value | (1u << y)); break;
    }

    if (in_memory) Write8(address, result);
    // With an index prefix and z naming a register, the result also lands in that register, so DD
    // CB d 00 rotates (IX+d) and copies the result into B.
    if (z != kMemoryOperand) SetReg8(z, 0, result);
}

void Z80::ExecuteED() {
    uint8_t opcode = Fetch8();
    r = uint8_t(r + 1);
    // Every ED opcode costs at least these 8 cycles, on top of the base cost of the ED byte
    // itself.
    instruction_cycles += 8;
    kEDHandlers[opcode](*this);
}

template <int kOpcode>
void Z80::RunED(Z80& z80) {
    z80.ExecuteEDOp<kOpcode>();
}

template <int kOpcode>
inline void Z80::ExecuteEDOp() {
    constexpr uint8_t opcode = kOpcode;
    int x = opcode >> 6, y = (opcode >> 3) & 7, z = opcode & 7, p = y >> 1, q = y & 1;

    // These are the 16 block opcodes; z picks LD, CP, IN or OUT, odd y counts down, and y 6 or 7
    // repeats.
    if (x == 2 && y >= 4 && z <= 3) {
        int step = (y & 1) ? -1 : 1;
        bool repeat = y >= 6;
        instruction_cycles += 8;
        bool again;
        if (z == 0) {
            again = Ldi(step, repeat);
        } else if (z == 1) {
            again = Cpi(step, repeat);
        } else {
            BlockIo(z, step);
            again = repeat && b != 0;
        }
        if (again) {
            // Rewinding pc by 2 puts it back on the ED prefix, so the same instruction is fetched
            // again and the loop can stop between rounds.
            pc = uint16_t(pc - 2);
            instruction_cycles += 5;
        }
        return;
    }
    // This also covers the x 2 opcodes outside the block group.
    if (x != 1) return;  // no instruction: an 8-cycle no-op

    switch (z) {
    case 0: {
        uint8_t value = bus->In(GetPair(0, 0));
        // y 6 is IN (C): it sets the flags but stores no register.
        if (y != kMemoryOperand) SetReg8(y, 0, value);
        // S, Z, bits 5 and 3 and parity come from the value read; H and N are cleared and C is
        // kept.
        f = uint8_t(kSignZeroParity[value] | (f & kFlagC));
        instruction_cycles += 4;
        return;
    }
    case 1:
        // y 6 is OUT (C),0, which puts out zero because no register is named.
        bus->Out(GetPair(0, 0), y == kMemoryOperand ? 0 : GetReg8(y, 0));
        instruction_cycles += 4;
        return;
    case 2:
        if (q == 0) Sbc16(GetPair(p, 0));
        else Adc16(GetPair(p, 0));
        instruction_cycles += 7;
        return;
    case 3: {
        uint16_t address = Fetch16();
        if (q == 0) Write16(address, GetPair(p, 0));
        else SetPair(p, 0, Read16(address));
        instruction_cycles += 12;
        return;
    }
    case 4: Neg(); return;
    case 5:
        pc = Pop();
        // Every x 1, z 5 opcode restores iff1 from iff2, RETI as well as RETN.
        iff1 = iff2;
        jumped = 1;
        instruction_cycles += 6;
        return;
    case 6: im = kImByY[y]; return;
    default:
        switch (y) {
        case 0: i = a, instruction_cycles += 1; return;
        case 1: r = a, instruction_cycles += 1; return;
        case 2: LdAIR(i), instruction_cycles += 1; return;
        case 3: LdAIR(r), instruction_cycles += 1; return;
        case 4: Rrd(), instruction_cycles += 10; return;
        case 5: Rld(), instruction_cycles += 10; return;
        // The two remaining y values do nothing beyond the 8 ED cycles.
        default: return;
        }
    }
}

// INI/IND/INIR/INDR (kind 2) and OUTI/OUTD/OTIR/OTDR (kind 3): Z from B, N set, C kept.
void Z80::BlockIo(int kind, int step) {
    uint16_t hl = GetPair(2, 0);
    if (kind == 2) {
        // IN reads before B is decremented, while OUT below decrements B first, so the port
        // address BC differs by one between the two.
        Write8(hl, bus->In(GetPair(0, 0)));
        b = uint8_t(b - 1);
    } else {
        uint8_t value = Read8(hl);
        b = uint8_t(b - 1);
        bus->Out(GetPair(0, 0), value);
    }
    SetPair(2, 0, uint16_t(hl + step));
    f = uint8_t((f & kFlagC) | kFlagN | (b == 0 ? kFlagZ : 0));
}

// Whether an unprefixed opcode can leave Interpret something to do: HALT, EI, a prefix (whose
// instruction may be any of these) and the opcodes that set `jumped`.
constexpr bool MayLeaveLoop(int opcode) {
    // (opcode & 0xC7) == 0xC0 matches the eight RET cc opcodes; 0xED is listed because RETN, RETI
    // and the repeating block opcodes live behind it.
    return opcode == 0x76 || opcode == 0xFB || opcode == 0xCB || opcode == 0xDD || opcode == 0xED ||
           opcode == 0xFD || opcode == 0xC9 || opcode == 0xE9 || (opcode & 0xC7) == 0xC0;
}

// PC comes in past the opcode and goes back out with bit 16 set when Interpret is to return, so
// that it stays in a register from one instruction to the next.
template <int kOpcode>
uint32_t Z80::RunInLoop(Z80& z80, uint32_t pc) {
    z80.pc = uint16_t(pc);
    // Only the listed opcodes can set jumped, so the other instances skip clearing and testing it.
    if constexpr (MayLeaveLoop(kOpcode)) z80.jumped = 0;
    if constexpr (kOpcode == 0xDD || kOpcode == 0xFD) {
        // A prefix starts from 0 because ExecutePrefixed and Run add both the prefix and the base
        // costs.
        z80.instruction_cycles = 0;
        z80.ExecutePrefixed(uint8_t(kOpcode), 0);
    } else {
        z80.instruction_cycles = kBaseCycles[kOpcode];
        z80.ExecuteOp<0, kOpcode>();
    }
    z80.cycles += z80.instruction_cycles;
    if constexpr (MayLeaveLoop(kOpcode)) {
        if (z80.halted || z80.ei_delay) return kLeaveLoop;
        if (z80.jumped) {
            // Without recording or a pending interrupt, a jump is not a reason to stop, so the
            // loop carries on and jumped is cleared.
            if (z80.record_entries || z80.irq) return kLeaveLoop;
            z80.jumped = 0;
        }
    }
    // pc is 16 bits, so kLeaveLoop is never set here.
    return z80.pc;
}

#define VTRL_Z80_OP(n) &Z80::RunInLoop<(n)>,
const Z80::LoopHandler Z80::kLoopHandlers[256] = {VTRL_Z80_ALL_OPS};
#undef VTRL_Z80_OP

void Z80::Interpret(uint64_t target) {
    jumped = 0;  // an instruction that sets it returns, or clears it again
    uint32_t next = pc;
    // The page of the last opcode fetch, kept while fetches stay in it; pages stay put while the
    // bus lives.
    uint32_t fetch_page = ~0u;
    const uint8_t* fetch_bytes = nullptr;
    while (cycles < target) {
        // R rises once per opcode fetch; prefixes and the CB and ED bytes bump it again.
        r = uint8_t(r + 1);
        instruction_count += 1;
        uint8_t opcode;
        if ((next >> Z80Bus::kPageShift) == fetch_page) {
            opcode = fetch_bytes[next & Z80Bus::kPageMask];
        } else if (const uint8_t* page = bus->read_pages[next >> Z80Bus::kPageShift]) {
            fetch_page = next >> Z80Bus::kPageShift;
            fetch_bytes = page;
            opcode = page[next & Z80Bus::kPageMask];
        } else {
            // On an unmapped page each fetch goes through bus->Read, and the cached page stays as
            // it was.
            opcode = bus->Read(uint16_t(next));
        }
        // The handler receives the address past the opcode and returns the next fetch address.
        next = kLoopHandlers[opcode](*this, uint16_t(next + 1));
        if (next & kLeaveLoop) return;
    }
}

#undef VTRL_Z80_ALL_OPS
#undef VTRL_Z80_OPS64
#undef VTRL_Z80_OPS16
#undef VTRL_Z80_OPS4

}  // namespace korvex
