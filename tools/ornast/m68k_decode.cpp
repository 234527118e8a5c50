/*
 * Decodes one 68000 instruction from the program image into an Instruction record: decode_m68k
 * reads the opcode word, picks a decoder by its top four bits, and that decoder fills in op, size,
 * operands and, for transfers of control, flow and target. Every decoder shares one WordReader
 * that hands out extension words in order after the opcode, so the order in which a decoder builds
 * its operands decides which words each one gets. The reader's final pc gives the instruction's
 * length. A read past the image marks the reader failed, and decode_m68k then returns false
 * instead of a partial instruction.
 */
#include "tools/ornast/m68k_decode.h"

namespace ornast {

namespace {

// Opcode fields: Rx is bits 9-11, Ry bits 0-2, Mode bits 3-5 and Size bits 6-7. Most lines read a
// Size of 0, 1 and 2 as byte, word and long, and use 3 to mark another instruction form.
constexpr int Rx(uint16_t op) { return (op >> 9) & 7; }
constexpr int Ry(uint16_t op) { return op & 7; }
constexpr int Mode(uint16_t op) { return (op >> 3) & 7; }
constexpr int Size(uint16_t op) { return (op >> 6) & 3; }

// Indexed by size 0-2. An immediate for a byte or word operand still takes a whole extension word,
// and this mask trims it to the operand's width.
constexpr uint32_t kSizeMask[3] = {0xFF, 0xFFFF, 0xFFFFFFFF};

// Example: a word of 0xFFFE becomes 0xFFFFFFFE, and an 8-bit 0x80 becomes 0xFFFFFF80 through
// sign_extend8.
uint32_t sign_extend16(uint32_t value) { return uint32_t(int32_t(int16_t(value))); }
uint32_t sign_extend8(uint32_t value) { return uint32_t(int32_t(int8_t(value))); }

// Extension words in order, as the interpreter takes them; a word past the image spoils it.
class WordReader {
public:
    // pc starts at the first extension word, which is the opcode address plus 2.
    WordReader(const ProgramImage& image, uint32_t pc) : image_(image), pc_(pc) {}
    uint32_t pc() const { return pc_; }
    bool ok() const { return ok_; }
    // On failure pc does not advance, so every later read fails at the same address and ok() stays
    // false.
    uint16_t word() {
        if (!image_.has_word(pc_)) {
            ok_ = false;
            return 0;
        }
        uint16_t value = image_.word(pc_);
        pc_ += 2;
        return value;
    }
    // Big-endian: the first word is the high half, so words 0x0001 and 0x2000 give 0x00012000.
    uint32_t long_word() {
        uint32_t high = word();
        return high << 16 | word();
    }

private:
    const ProgramImage& image_;
    uint32_t pc_;
    bool ok_ = true;
};

// Every register-based or memory form uses kind Address, including data register direct (mode 0).
// The mode and reg fields tell the forms apart.
Operand register_operand(int mode, int reg) {
    Operand o;
    o.kind = Operand::Address;
    o.mode = uint8_t(mode);
    o.reg = uint8_t(reg);
    return o;
}

Operand immediate(uint32_t value) {
    Operand o;
    o.kind = Operand::Immediate;
    o.value = value;
    return o;
}

Operand special(Operand::Kind kind) {
    Operand o;
    o.kind = kind;
    return o;
}

// An effective address with its extension words; mode 7 with register 4-7 is an immediate,
// a word for byte and word sizes and a long for longs.
Operand effective_address(WordReader& r, int mode, int reg, int size) {
    // Modes 0-4 take no extension word and come back as built here. Modes 5, 6 and 7 read theirs
    // from the reader in the order the interpreter consumes them.
    Operand o = register_operand(mode, reg);
    switch (mode) {
        case 5: o.displacement = int16_t(r.word()); return o;
        case 6:
            // index keeps the whole brief extension word, with the index register in its top bits
            // and the size bit 11, for the disassembler. Its low byte is the signed 8-bit
            // displacement.
            o.index = r.word();
            o.displacement = int8_t(o.index & 0xFF);
            return o;
        case 7: break;
        default: return o;
    }
    switch (reg) {
        // Absolute short is sign-extended, so $8000 addresses $FFFF8000.
        case 0: o.value = sign_extend16(r.word()); break;
        case 1: o.value = r.long_word(); break;
        case 2: {
            // A PC-relative base is the address of the extension word itself, read before the word
            // is taken. For example, a word of $0010 at $1002 gives $1012.
            uint32_t base = r.pc();
            o.displacement = int16_t(r.word());
            o.value = base + uint32_t(o.displacement);
            break;
        }
        case 3: {
            // Only the displacement can be resolved here. The index register's value is known only
            // at run time, so value holds the base plus displacement alone.
            uint32_t base = r.pc();
            o.index = r.word();
            o.displacement = int8_t(o.index & 0xFF);
            o.value = base + uint32_t(o.displacement);
            break;
        }
        default:
            // Register 4 and every higher register number is decoded as an immediate. The operand
            // is rebuilt as kind Immediate, and mode 7 and the register are then put back on it.
            o = immediate(size == 2 ? r.long_word() : r.word() & kSizeMask[size]);
            o.mode = 7;
            o.reg = uint8_t(reg);
            break;
    }
    return o;
}

// A size of -1 marks an unsized instruction, and the disassembler then prints no size suffix.
void set(Instruction& in, Op op, int size) {
    in.op = op;
    in.size = int8_t(size);
}

// An opcode with no decoded form: it is printed as dc.w and leaves generated code to the
// interpreter.
void not_run(Instruction& in) {
    set(in, Op::NotRun, -1);
    in.flow = Flow::Leaves;
}

void line0(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    static constexpr Op kBitOps[4] = {Op::Btst, Op::Bchg, Op::Bclr, Op::Bset};
    int kind = Rx(op);
    if (op & 0x0100) {
        // MOVEP: bits 6-7 are its opmode. A Size field of 2 or 3 writes a register to memory, and
        // an odd value moves a long, so 0 is word memory-to-register and 3 is long
        // register-to-memory.
        if (Mode(op) == 1) {
            bool to_memory = Size(op) >= 2;
            set(in, Op::Movep, (Size(op) & 1) ? 2 : 1);
            Operand memory = register_operand(5, Ry(op));
            memory.displacement = int16_t(r.word());
            in.source = to_memory ? register_operand(0, Rx(op)) : memory;
            in.destination = to_memory ? memory : register_operand(0, Rx(op));
            return;
        }
        set(in, kBitOps[Size(op)], Mode(op) == 0 ? 2 : 0);
        // Bit operations index kBitOps by the Size field (btst, bchg, bclr, bset). They act on a
        // long when the target is a data register and on a byte in memory, and the bit number
        // comes from data register Rx.
        in.source = register_operand(0, kind);
        in.destination = Mode(op) == 0 ? register_operand(0, Ry(op)) : effective_address(r, Mode(op), Ry(op), 0);
        return;
    }
    if (kind == 4) {
        set(in, kBitOps[Size(op)], Mode(op) == 0 ? 2 : 0);
        // The bit-number word comes before the destination's extension words, so it must be read
        // first.
        in.source = immediate(r.word());
        in.destination = Mode(op) == 0 ? register_operand(0, Ry(op)) : effective_address(r, Mode(op), Ry(op), 0);
        return;
    }
    // The immediate-to-CCR and immediate-to-SR forms are mode 7 register 4 (low six bits 0x3C)
    // with a byte (CCR) or word (SR) size. Only ORI, ANDI and EORI have them.
    if (kind != 7 && Size(op) <= 1 && (op & 0x3F) == 0x3C) {
        static constexpr Op kToCcr[8] = {Op::OriToCcr, Op::AndiToCcr, Op::NotRun, Op::NotRun,
                                         Op::NotRun,   Op::EoriToCcr, Op::NotRun, Op::NotRun};
        static constexpr Op kToSr[8] = {Op::OriToSr, Op::AndiToSr, Op::NotRun, Op::NotRun,
                                        Op::NotRun,  Op::EoriToSr, Op::NotRun, Op::NotRun};
        Op which = Size(op) == 0 ? kToCcr[kind] : kToSr[kind];
        // The other operations in this slot return before reading an immediate, so their length is
        // just the opcode word.
        if (which == Op::NotRun) return not_run(in);
        set(in, which, Size(op) == 0 ? 0 : 1);
        in.source = immediate(r.word());
        in.destination = special(Size(op) == 0 ? Operand::ConditionCodes : Operand::StatusRegister);
        // Lowering the interrupt mask must reach the run loop before the next instruction.
        if (which == Op::AndiToSr || which == Op::EoriToSr) in.flow = Flow::EndsBlock;
        return;
    }
    if (Size(op) == 3) return not_run(in);
    // Indexed by bits 9-11: ori, andi, subi, addi, eori and cmpi. Slots 4 and 7 have no immediate
    // operation here.
    static constexpr Op kImmediate[8] = {Op::Ori, Op::Andi, Op::Subi, Op::Addi, Op::NotRun, Op::Eori, Op::Cmpi, Op::NotRun};
    int size = Size(op);
    // The immediate and the destination are read before the NotRun check, so such an opcode still
    // gets a length that counts those words.
    in.source = immediate(size == 2 ? r.long_word() : r.word() & kSizeMask[size]);
    in.destination = effective_address(r, Mode(op), Ry(op), size);
    if (kImmediate[kind] == Op::NotRun) return not_run(in);
    set(in, kImmediate[kind], size);
}

void move(Instruction& in, WordReader& r) {
    static constexpr int kSizeOfLine[4] = {0, 0, 2, 1};
    uint16_t op = in.opcode;
    int size = kSizeOfLine[op >> 12];
    // Source extension words come before the destination's, so the source is decoded first.
    in.source = effective_address(r, Mode(op), Ry(op), size);
    // The destination's mode is bits 6-8 and its register is bits 9-11, the reverse of the
    // source's field order.
    int destination_mode = (op >> 6) & 7;
    if (destination_mode == 1) {
        set(in, Op::Movea, size);
        in.destination = register_operand(1, Rx(op));
        return;
    }
    set(in, Op::Move, size);
    in.destination = effective_address(r, destination_mode, Rx(op), size);
}

void jump(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    // Bit 6 clear is JSR (0x4E80 range) and set is JMP (0x4EC0 range).
    bool call = !(op & 0x40);
    set(in, call ? Op::Jsr : Op::Jmp, -1);
    in.source = effective_address(r, Mode(op), Ry(op), 2);
    // Absolute and PC-displacement forms give a constant target. The register-based forms still
    // call or jump, but their target is known only at run time.
    switch (in.source.form()) {
        case korvex::timing::Ea::AbsoluteWord:
        case korvex::timing::Ea::AbsoluteLong:
        case korvex::timing::Ea::PcDisplacement:
            in.has_target = true;
            in.target = in.source.value;
            [[fallthrough]];
        case korvex::timing::Ea::Indirect:
        case korvex::timing::Ea::Displacement:
        case korvex::timing::Ea::Indexed:
        case korvex::timing::Ea::PcIndexed: in.flow = call ? Flow::Call : Flow::Jump; break;
        default: in.flow = Flow::Leaves; break;  // not 68000 forms: left to the interpreter
    }
}

// 0x4E40-0x4EFF; false for the opcodes of the range that the rest of line 4 decides.
bool group4e(Instruction& in, WordReader& r) {
    // The exact opcodes are matched first. 0x4E74 and 0x4E78-0x4E7F fall through every test below
    // and return false.
    uint16_t op = in.opcode;
    switch (op) {
        case 0x4E70: set(in, Op::Reset, -1); return true;
        case 0x4E71: set(in, Op::Nop, -1); return true;
        case 0x4E72:
            set(in, Op::Stop, -1);
            in.source = immediate(r.word());
            in.flow = Flow::EndsBlock;
            return true;
        case 0x4E73: set(in, Op::Rte, -1); in.flow = Flow::Return; return true;
        case 0x4E75: set(in, Op::Rts, -1); in.flow = Flow::Return; return true;
        case 0x4E76: set(in, Op::Trapv, -1); return true;
        // RTR gets Leaves, not Return as RTE and RTS do, so control passes to the interpreter.
        case 0x4E77: set(in, Op::Rtr, -1); in.flow = Flow::Leaves; return true;
        default: break;
    }
    // The TRAP vector number is the opcode's low four bits.
    if ((op & 0xFFF0) == 0x4E40) {
        set(in, Op::Trap, -1);
        in.source = immediate(op & 15);
        in.flow = Flow::Trap;
    } else if ((op & 0xFFF8) == 0x4E50) {
        set(in, Op::Link, 1);
        in.source = register_operand(1, Ry(op));
        // LINK keeps the displacement word unextended as an immediate operand.
        in.destination = immediate(r.word());
    } else if ((op & 0xFFF8) == 0x4E58) {
        set(in, Op::Unlk, -1);
        in.source = register_operand(1, Ry(op));
    } else if ((op & 0xFFF0) == 0x4E60) {
        set(in, Op::MoveUsp, 2);
        // Bit 3 sets the direction: when set, USP is copied into An.
        bool to_register = op & 8;
        in.source = to_register ? special(Operand::UserStack) : register_operand(1, Ry(op));
        in.destination = to_register ? register_operand(1, Ry(op)) : special(Operand::UserStack);
    } else if ((op & 0xFF80) == 0x4E80) {
        jump(in, r);
    } else {
        return false;
    }
    return true;
}

void move_multiple(Instruction& in, WordReader& r, bool to_registers) {
    uint16_t op = in.opcode;
    // Bit 6 set moves longs, clear moves words.
    int size = (op & 0x40) ? 2 : 1;
    set(in, Op::Movem, size);
    // The register mask word always comes before the effective address's extension words.
    Operand list = immediate(r.word());
    list.kind = Operand::RegisterList;
    int mode = Mode(op);
    // The postincrement (loads) and predecrement (stores) forms are built directly as register
    // operands, since they take no extension word.
    bool walks = to_registers ? mode == 3 : mode == 4;  // (An)+ and -(An) take no extension word
    Operand memory = walks ? register_operand(mode, Ry(op)) : effective_address(r, mode, Ry(op), size);
    in.source = to_registers ? memory : list;
    in.destination = to_registers ? list : memory;
}

void line4(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    // The 0x4E group is tried first because its opcodes also match the wider masks below.
    if (group4e(in, r)) return;
    // LEA has 111 in bits 6-8 for any register Rx, and CHK (word sized) has 110.
    if ((op & 0xF1C0) == 0x41C0) {
        set(in, Op::Lea, 2);
        in.source = effective_address(r, Mode(op), Ry(op), 2);
        in.destination = register_operand(1, Rx(op));
        return;
    }
    if ((op & 0xF1C0) == 0x4180) {
        set(in, Op::Chk, 1);
        in.source = effective_address(r, Mode(op), Ry(op), 1);
        in.destination = register_operand(0, Rx(op));
        return;
    }
    int size = Size(op);
    // The high byte picks the single-operand family. NEGX, NEG and NOT give way to the
    // status-register moves when the Size field is 3.
    switch (op & 0xFF00) {
        case 0x4000:
        case 0x4400:
        case 0x4600:
            // Size 3 in 0x40, 0x44 and 0x46 is MOVE from SR, MOVE to CCR and MOVE to SR in turn,
            // all moving a word.
            if (size == 3) {
                int line = (op >> 8) & 0xF;
                if (line == 0) {
                    set(in, Op::MoveFromSr, 1);
                    in.source = special(Operand::StatusRegister);
                    in.destination = effective_address(r, Mode(op), Ry(op), 1);
                    return;
                }
                set(in, line == 4 ? Op::MoveToCcr : Op::MoveToSr, 1);
                in.source = effective_address(r, Mode(op), Ry(op), 1);
                in.destination = special(line == 4 ? Operand::ConditionCodes : Operand::StatusRegister);
                // MOVE to SR ends the block like ANDI and EORI to SR, so a change to the interrupt
                // mask reaches the run loop.
                if (line == 6) in.flow = Flow::EndsBlock;
                return;
            }
            set(in, (op & 0xFF00) == 0x4000 ? Op::Negx : (op & 0xFF00) == 0x4400 ? Op::Neg : Op::Not, size);
            in.destination = effective_address(r, Mode(op), Ry(op), size);
            return;
        case 0x4200:
            // A CLR with Size 3 has no form and falls to not_run.
            if (size == 3) break;
            set(in, Op::Clr, size);
            in.destination = effective_address(r, Mode(op), Ry(op), size);
            return;
        case 0x4800:
            // In 0x48, Size 0 is NBCD. Size 1 is SWAP on a data register and PEA otherwise. Sizes
            // 2 and 3 are EXT on a data register (to word and to long) and MOVEM to memory
            // otherwise.
            if (size == 0) {
                set(in, Op::Nbcd, 0);
                in.destination = effective_address(r, Mode(op), Ry(op), 0);
            } else if (size == 1 && Mode(op) == 0) {
                set(in, Op::Swap, -1);
                in.destination = register_operand(0, Ry(op));
            } else if (size == 1) {
                set(in, Op::Pea, 2);
                in.source = effective_address(r, Mode(op), Ry(op), 2);
            } else if (Mode(op) == 0) {
                set(in, Op::Ext, size == 2 ? 1 : 2);
                in.destination = register_operand(0, Ry(op));
            } else {
                move_multiple(in, r, false);
            }
            return;
        // Size 3 is TAS, which always works on a byte. Every other size is TST of that size.
        case 0x4A00:
            set(in, size == 3 ? Op::Tas : Op::Tst, size == 3 ? 0 : size);
            in.destination = effective_address(r, Mode(op), Ry(op), size == 3 ? 0 : size);
            return;
        case 0x4C00:
            // Only sizes 2 and 3 (bit 7 set) are MOVEM to registers, and bit 6 then gives its word
            // or long size.
            if (size < 2) break;
            move_multiple(in, r, true);
            return;
        default: break;
    }
    // Every line-4 opcode not matched above, including 0x4E opcodes that group4e turned down, is
    // left to the interpreter.
    not_run(in);
}

void line5(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    int size = Size(op);
    // Sizes 0-2 are ADDQ (bit 8 clear) or SUBQ.
    if (size != 3) {
        set(in, (op & 0x0100) ? Op::Subq : Op::Addq, size);
        // The 3-bit data field counts 1-8, with 0 standing for 8.
        in.source = immediate(Rx(op) == 0 ? 8 : Rx(op));
        in.destination = Mode(op) == 1 ? register_operand(1, Ry(op)) : effective_address(r, Mode(op), Ry(op), size);
        return;
    }
    // With Size 3, bits 8-11 are the condition for both DBcc and Scc.
    in.condition = uint8_t((op >> 8) & 15);
    if (Mode(op) == 1) {
        set(in, Op::Dbcc, 1);
        in.source = register_operand(0, Ry(op));
        // The DBcc target is the address of the displacement word plus the signed displacement.
        // For example, DBF at $1000 with $FFFE gives $1002 - 2 = $1000.
        uint32_t base = r.pc();
        in.target = base + sign_extend16(r.word());
        in.has_target = true;
        in.flow = Flow::Loop;
        return;
    }
    set(in, Op::Scc, 0);
    in.destination = effective_address(r, Mode(op), Ry(op), 0);
}

void line6(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    int condition = (op >> 8) & 15;
    // A zero 8-bit displacement means a 16-bit displacement word follows. Size 0 or 1 records
    // which form was used, and the disassembler prints it as .s or .w.
    bool word = (op & 0xFF) == 0;
    uint32_t displacement = word ? sign_extend16(r.word()) : sign_extend8(op & 0xFF);
    set(in, condition == 0 ? Op::Bra : condition == 1 ? Op::Bsr : Op::Bcc, word ? 1 : 0);
    in.condition = uint8_t(condition);
    in.has_target = true;
    // Both forms count from the opcode address plus 2. For example, $6004 at $1000 reaches $1006,
    // and $60FE at $1000 reaches $1000.
    in.target = in.address + 2 + displacement;
    in.flow = condition == 0 ? Flow::Jump : condition == 1 ? Flow::Call : Flow::Branch;
}

// Lines 8, 9, 11, 12, 13: the two-operand arithmetic and logic lines.
void two_operands(Instruction& in, WordReader& r, Op op_form, int size) {
    uint16_t op = in.opcode;
    set(in, op_form, size);
    Operand operand = effective_address(r, Mode(op), Ry(op), size);
    // Bit 8 set makes data register Rx the source and the effective address the destination, as in
    // ADD Dn,<ea>. When it is clear the effective address is read into Rx.
    if (op & 0x0100) {
        in.source = register_operand(0, Rx(op));
        in.destination = operand;
    } else {
        in.source = operand;
        in.destination = register_operand(0, Rx(op));
    }
}

// ABCD, SBCD, ADDX, SUBX: Dy,Dx or -(Ay),-(Ax) by bit 3.
void register_pair(Instruction& in, Op op_form, int size) {
    uint16_t op = in.opcode;
    set(in, op_form, size);
    // The register forms read no extension word.
    int mode = (op & 8) ? 4 : 0;
    in.source = register_operand(mode, Ry(op));
    in.destination = register_operand(mode, Rx(op));
}

void address_arithmetic(Instruction& in, WordReader& r, Op op_form) {
    uint16_t op = in.opcode;
    // Opmode 011 (bit 8 clear) works on a word and 111 on a long. The destination is always
    // address register Rx.
    int size = (op & 0x0100) ? 2 : 1;
    set(in, op_form, size);
    in.source = effective_address(r, Mode(op), Ry(op), size);
    in.destination = register_operand(1, Rx(op));
}

void line8(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    // Size 3 is DIVU (bit 8 clear) or DIVS, with a word source and a data register destination.
    if (Size(op) == 3) {
        set(in, (op & 0x0100) ? Op::Divs : Op::Divu, 1);
        in.source = effective_address(r, Mode(op), Ry(op), 1);
        in.destination = register_operand(0, Rx(op));
    } else if ((op & 0x01F0) == 0x0100) {
        register_pair(in, Op::Sbcd, 0);
    } else {
        two_operands(in, r, Op::Or, Size(op));
    }
}

void add_subtract(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    bool subtract = (op >> 12) == 0x9;
    if (Size(op) == 3)
        address_arithmetic(in, r, subtract ? Op::Suba : Op::Adda);
    else if ((op & 0x0100) && Mode(op) <= 1)
        register_pair(in, subtract ? Op::Subx : Op::Addx, Size(op));
    else
        two_operands(in, r, subtract ? Op::Sub : Op::Add, Size(op));
}

void lineb(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    int size = Size(op);
    // In line B, Size 3 is CMPA. Bit 8 clear is CMP. Bit 8 set is CMPM in mode 1 and EOR Dn,<ea>
    // in any other mode.
    if (size == 3) {
        address_arithmetic(in, r, Op::Cmpa);
    } else if (!(op & 0x0100)) {
        two_operands(in, r, Op::Cmp, size);
    } else if (Mode(op) == 1) {
        set(in, Op::Cmpm, size);
        in.source = register_operand(3, Ry(op));
        in.destination = register_operand(3, Rx(op));
    } else {
        two_operands(in, r, Op::Eor, size);
    }
}

void linec(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    int size = Size(op);
    if (size == 3) {
        set(in, (op & 0x0100) ? Op::Muls : Op::Mulu, 1);
        in.source = effective_address(r, Mode(op), Ry(op), 1);
        in.destination = register_operand(0, Rx(op));
    } else if ((op & 0x01F0) == 0x0100) {
        register_pair(in, Op::Abcd, 0);
    } else if ((op & 0x0100) && Mode(op) <= 1 && (size == 1 || size == 2)) {
        set(in, Op::Exg, 2);
        // Opmode 01000: two data registers, 01001: two address registers, 10001: data and address.
        bool both_address = size == 1 && Mode(op) == 1;
        // In the data-and-address form, Rx names the data register and Ry the address register.
        bool both_data = size == 1 && Mode(op) == 0;
        in.source = register_operand(both_address ? 1 : 0, Rx(op));
        in.destination = register_operand(both_data ? 0 : 1, Ry(op));
    } else {
        two_operands(in, r, Op::And, size);
    }
}

void linee(Instruction& in, WordReader& r) {
    uint16_t op = in.opcode;
    static constexpr Op kShifts[4][2] = {
        {Op::Asr, Op::Asl}, {Op::Lsr, Op::Lsl}, {Op::Roxr, Op::Roxl}, {Op::Ror, Op::Rol}};
    // Bit 8 sets the direction for both the memory and the register forms.
    bool left = op & 0x0100;
    // Size 3 is the memory form: one word shifted by one bit, with the shift type in bits 9-10.
    if (Size(op) == 3) {
        set(in, kShifts[(op >> 9) & 3][left], 1);
        in.destination = effective_address(r, Mode(op), Ry(op), 1);
        return;
    }
    set(in, kShifts[(op >> 3) & 3][left], Size(op));
    // In the register form, bit 5 takes the count from data register Rx. Otherwise bits 9-11 give
    // a count of 1-8, with 0 standing for 8.
    in.source = (op & 0x20) ? register_operand(0, Rx(op)) : immediate(Rx(op) == 0 ? 8 : Rx(op));
    in.destination = register_operand(0, Ry(op));
}

}  // namespace

bool decode_m68k(const ProgramImage& image, uint32_t address, Instruction& out) {
    // Returns false for an odd address or one outside the image, and out is left untouched.
    if (!image.has_word(address)) return false;
    Instruction in;
    in.address = address;
    in.opcode = image.word(address);
    // The reader starts just past the opcode, so each decoder's reads are its extension words.
    WordReader r(image, address + 2);
    uint16_t op = in.opcode;
    // The top four bits select the instruction line.
    switch (op >> 12) {
        case 0x0: line0(in, r); break;
        case 0x1:
        case 0x2:
        case 0x3: move(in, r); break;
        case 0x4: line4(in, r); break;
        case 0x5: line5(in, r); break;
        case 0x6: line6(in, r); break;
        case 0x7:
            set(in, Op::Moveq, 2);
            // MOVEQ sign-extends its 8-bit data to a long, so $70FF loads $FFFFFFFF into d0.
            in.source = immediate(sign_extend8(op & 0xFF));
            in.destination = register_operand(0, Rx(op));
            break;
        case 0x8: line8(in, r); break;
        case 0x9:
        case 0xD: add_subtract(in, r); break;
        // Line A and line F opcodes decode to their own ops and are left to the interpreter.
        case 0xA: set(in, Op::LineA, -1); in.flow = Flow::Leaves; break;
        case 0xB: lineb(in, r); break;
        case 0xC: linec(in, r); break;
        case 0xE: linee(in, r); break;
        default: set(in, Op::LineF, -1); in.flow = Flow::Leaves; break;
    }
    // Any extension word that lay past the image rejects the whole instruction.
    if (!r.ok()) return false;
    // The length counts the opcode and every word read. For example, a long move of an immediate
    // to an absolute long address is 2 + 4 + 4 = 10 bytes.
    in.length = r.pc() - address;
    out = in;
    return true;
}

}  // namespace ornast
