#pragma once
#include <cstddef>
#include <cstdint>

#include "board/m68k_timing.h"

namespace ornast {

// 68000 operations as the decoder tells them apart (bit field forms by their own names).
enum class Op : uint8_t {
    Ori, Andi, Subi, Addi, Eori, Cmpi,
    OriToCcr, AndiToCcr, EoriToCcr, OriToSr, AndiToSr, EoriToSr,
    Btst, Bchg, Bclr, Bset, Movep,
    Move, Movea, Moveq, MoveFromSr, MoveToCcr, MoveToSr, MoveUsp, Movem,
    Negx, Clr, Neg, Not, Nbcd, Swap, Pea, Ext, Tst, Tas, Chk, Lea,
    Trap, Link, Unlk, Reset, Nop, Stop, Rte, Rts, Trapv, Rtr, Jsr, Jmp,
    Addq, Subq, Scc, Dbcc, Bra, Bsr, Bcc,
    Divu, Divs, Sbcd, Or, Sub, Suba, Subx, Cmp, Cmpa, Cmpm, Eor,
    Mulu, Muls, Abcd, Exg, And, Add, Adda, Addx,
    Asr, Asl, Lsr, Lsl, Roxr, Roxl, Ror, Rol,
    LineA, LineF, NotRun,
    Count
};

// Families of operations; the emitter dispatches on these, so each family's inline code can
// be written on its own.
enum class Group : uint8_t {
    Move,        // moves, LEA, PEA, EXG, SWAP, EXT, CLR, LINK, UNLK, MOVE USP
    Arithmetic,  // ADD, SUB, NEG, CMP, TST and their forms
    Logic,       // AND, OR, EOR, NOT and their immediate forms
    Shift,       // shifts and rotates
    Bit,         // BTST, BCHG, BCLR, BSET
    Multiply,    // MULU, MULS
    Divide,      // DIVU, DIVS
    Decimal,     // ABCD, SBCD, NBCD
    Status,      // status register and condition code moves and immediates
    System,      // TAS, CHK, TRAPV, RESET, NOP, STOP, MOVEP, RTR
    Condition,   // Scc
    Branch,      // Bcc, BRA
    Loop,        // DBcc
    Jump,        // JMP
    Call,        // JSR, BSR
    Return,      // RTS
    ReturnFromException,  // RTE
    Trap,        // TRAP #n
    NotRun,      // line 1010, line 1111 and the opcodes the interpreter does not run
    Count
};

// The condition flags as bits of a set.
enum FlagBit : uint8_t { kFlagC = 1, kFlagV = 2, kFlagZ = 4, kFlagN = 8, kFlagX = 16 };
inline constexpr uint8_t kFlagsCvzn = kFlagC | kFlagV | kFlagZ | kFlagN;
inline constexpr uint8_t kAllFlags = kFlagsCvzn | kFlagX;

// Where control goes after an instruction, as routines are formed and blocks cut.
enum class Flow : uint8_t {
    Next,       // the next instruction (a handed-off instruction that moves pc leaves the routine)
    Branch,     // Bcc: the target or the next instruction
    Loop,       // DBcc: the target or the next instruction
    Jump,       // BRA, JMP: the target only
    Call,       // BSR, JSR: the target, then the return point
    Trap,       // TRAP: the handler, then the return point
    Return,     // RTS, RTE: the address taken from the stack
    EndsBlock,  // the next instruction, which starts a block: the run loop looks at the status
                // register, the stopped flag and pending interrupts before it runs
    Leaves,     // never the next instruction: RTR, odd JMP and JSR forms, exceptions of their own
};

// One operand as encoded. An effective address keeps its mode and register; what its
// extension words fix is folded: the displacement, the index word, the absolute address, the
// PC-relative base (the extension word's address plus the displacement) or the immediate value.
struct Operand {
    enum Kind : uint8_t { None, Address, Immediate, RegisterList, StatusRegister, ConditionCodes, UserStack };
    Kind kind = None;
    uint8_t mode = 0;
    uint8_t reg = 0;
    int32_t displacement = 0;
    uint16_t index = 0;  // brief extension word of the indexed modes
    uint32_t value = 0;  // absolute or PC-relative address, immediate, register list

    korvex::timing::Ea form() const { return korvex::timing::EaOf(mode, reg); }
    bool is_data_register() const { return kind == Address && mode == 0; }
};

inline constexpr int kMaxInstructionBytes = 10;

struct Instruction {
    uint32_t address = 0;
    uint32_t length = 2;  // bytes, opcode included
    uint16_t opcode = 0;
    Op op = Op::NotRun;
    int8_t size = -1;       // 0 byte, 1 word, 2 long; -1 none
    uint8_t condition = 0;  // Bcc, DBcc, Scc
    Operand source;
    Operand destination;
    Flow flow = Flow::Next;
    bool has_target = false;  // a transfer whose target the instruction fixes
    uint32_t target = 0;

    uint32_t next() const { return address + length; }
};

Group group_of(Op op);
const char* mnemonic(Op op);

// Whether control can go on to the next instruction in address order.
inline bool continues(Flow flow) {
    return flow != Flow::Jump && flow != Flow::Return && flow != Flow::Leaves;
}

}  // namespace ornast
