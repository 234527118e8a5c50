// Data movement: MOVE, MOVEA, MOVEQ, MOVEM, LEA, PEA, EXG, SWAP, EXT, CLR, LINK, UNLK and
// MOVE USP, each with the interpreter's order of register updates and accesses, and its charge
// added after them.
#include <bit>
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

namespace {

// N and Z of a value known now, V and C cleared, as one constant store.
std::string constant_logic_flags(uint32_t value, int size) {
    // The value is cut to the size before testing. A zero value sets the Z bit 0x10000 and a set
    // sign bit sets the N bit 0x1000000; C and V stay 0. For example, 0 gives 0x10000 and
    // 0xFFFFFFFF at size 2 gives 0x1000000.
    value &= korvex::kSizeMask[size];
    uint32_t packed = (value == 0 ? 0x10000u : 0) | ((value & korvex::kSizeSign[size]) ? 0x1000000u : 0);
    return "store_cvzn(c, " + hex_literal(packed) + "u);";
}

// A byte move may not read an address register, so size 0 allows only kDataForms. False, writing
// nothing, when either operand's form is refused. The source is formed and read before the
// destination is formed, so in MOVE (a0)+,-(a0) the increment happens before the decrement.
bool emit_plain_move(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    EaForms sources = size == 0 ? kDataForms : kAllForms;
    if (!takes(in.source, sources) || !takes(in.destination, kDataAlterable)) return false;
    OperandCode source(ctx, in.source, size, "s");
    OperandCode destination(ctx, in.destination, size, "d");
    source.form_address();
    std::string value = source.read();
    destination.form_address();
    destination.write(value);
    // Flags come from the value's local, which is already cut to the size, and are emitted only
    // when a later instruction needs them.
    if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags" + size_suffix(size) + "(c, " + value + ");");
    ctx.line(charge(timing::Move(size, source.form(), destination.form())));
    return true;
}

// Byte size is refused. The value is sign-extended into all 32 bits of An and no flags are set:
// word 0xFFFE gives 0xFFFFFFFE.
bool emit_move_address(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.source, kAllForms) || in.size == 0) return false;
    OperandCode source(ctx, in.source, in.size, "s");
    source.form_address();
    std::string value = source.read();
    ctx.line(address_register(in.destination.reg) + " = " + sign_extended(value, in.size) + ";");
    ctx.line(charge(timing::MoveAddress(in.size, source.form())));
    return true;
}

bool emit_move_quick(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    // The immediate is written as a full 32-bit literal. Its flags are worked out now at size 2
    // (long), so no run-time test is emitted.
    ctx.line(data_register(in.destination.reg) + " = " + hex_literal(in.source.value) + "u;");
    if (ctx.needs(kFlagsCvzn)) ctx.line(constant_logic_flags(in.source.value, 2));
    ctx.line(charge(timing::kMoveQuick));
    return true;
}

// LEA and PEA take the address as formed, all 32 bits.
bool emit_load_address(InstructionContext& ctx) {
    // Only control forms are taken, so form_address never steps a register here. The size passed
    // makes no difference.
    const Instruction& in = ctx.in();
    if (!takes(in.source, kControl)) return false;
    OperandCode source(ctx, in.source, 2, "s");
    source.form_address();
    if (in.op == Op::Lea) {
        ctx.line(address_register(in.destination.reg) + " = " + source.address() + ";");
        ctx.line(charge(timing::Lea(source.form())));
        return true;
    }
    // The address was formed before a7 drops, so PEA 4(a7) pushes an address based on a7's old
    // value.
    ctx.line("c.a[7] -= 4;");
    ctx.line("store32(c, c.a[7], " + source.address() + ");");
    ctx.line(charge(timing::Pea(source.form())));
    return true;
}

// The registers of a MOVEM mask: bit k is register k (d0-d7, a0-a7), or, for registers to
// memory with -(An), register 15 - k.
std::string numbered_register(unsigned index) {
    // Indices 0-7 name d0-d7 and 8-15 name a0-a7: 9 gives c.a[1].
    return index < 8 ? data_register(int(index)) : address_register(int(index & 7));
}

// The list sits in whichever operand is not memory. Each register takes kSizeBytes[size] bytes (2
// or 4). Registers load from control or (An)+ and store to control-alterable or -(An); other forms
// are refused.
bool emit_move_multiple(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const bool to_registers = in.destination.kind == Operand::RegisterList;
    const Operand& memory = to_registers ? in.source : in.destination;
    const uint16_t list = uint16_t(to_registers ? in.destination.value : in.source.value);
    const uint32_t step = korvex::kSizeBytes[size];
    const Ea form = memory.form();
    const EaForms forms = to_registers ? kControl | ea_bit(Ea::PostIncrement)
                                       : (kControl & kDataAlterable) | ea_bit(Ea::PreDecrement);
    if (!takes(memory, forms)) return false;
    const std::string base = address_register(memory.reg);
    const char* store = size == 2 ? "store32" : "store16";

    // Bit k names register 15 - k. With mask 0x8001, long size and a0 = 0x1000, a7 goes to 0xFFC
    // and d0 to 0xFF8, and a0 ends at 0xFF8.
    if (form == Ea::PreDecrement) {
        // Downwards from An, a7 first; An itself is stored with its value before the instruction.
        ctx.line("uint32_t m = " + base + ";");
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(list >> bit & 1)) continue;
            ctx.line("m -= " + std::to_string(step) + ";");
            ctx.line(std::string(store) + "(c, m, " + numbered_register(15 - bit) + ");");
        }
        // An is written once, after all stores, so the stores don't see the lower value.
        ctx.line(base + " = m;");
    } else {
        std::string start;
        // (An)+ starts at An directly, not through OperandCode, whose own update would step only
        // one size. The instruction's update comes at the end.
        if (form == Ea::PostIncrement) {
            start = base;
        } else {
            OperandCode operand(ctx, memory, size, "m");
            operand.form_address();
            start = operand.address();
        }
        ctx.line("uint32_t m = " + start + ";");
        // PC-relative lists are read from the program image rather than through data loads.
        const bool program_space = form == Ea::PcDisplacement || form == Ea::PcIndexed;
        const char* load = size == 2 ? (program_space ? "image32" : "load32") : (program_space ? "image16" : "load16");
        uint32_t offset = 0;
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(list >> bit & 1)) continue;
            // Each selected register takes the next slot in mask order, and slot 0 is written as
            // plain "m".
            std::string at = offset ? "m + " + std::to_string(offset) + "u" : "m";
            // Loaded words are sign-extended to 32 bits for data registers as well as address
            // registers.
            if (to_registers)
                ctx.line(numbered_register(bit) + " = " + sign_extended(std::string(load) + "(c, " + at + ")", size) + ";");
            else
                ctx.line(std::string(store) + "(c, " + at + ", " + numbered_register(bit) + ");");
            // Word mask 0x0003 from (a0)+ puts d0 at m and d1 at m + 2, leaving offset 4 for the
            // final An.
            offset += step;
        }
        // (An)+ leaves An past the last register loaded, whatever was loaded into it.
        if (form == Ea::PostIncrement) ctx.line(base + " = m + " + std::to_string(offset) + "u;");
    }
    // The charge depends on how many registers are moved: popcount of the list.
    ctx.line(charge(timing::Movem(to_registers, size, form, std::popcount(list))));
    return true;
}

// Mode 0 names a data register and any other mode an address register. The old first value is held
// in a local, so the copy order is safe even when both sides name the same register.
bool emit_exchange(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    auto reg = [](const Operand& o) { return o.mode == 0 ? data_register(o.reg) : address_register(o.reg); };
    const std::string first = reg(in.source), second = reg(in.destination);
    ctx.line("uint32_t held = " + first + ";");
    ctx.line(first + " = " + second + ";");
    ctx.line(second + " = held;");
    ctx.line(charge(timing::kExchange));
    return true;
}

bool emit_swap(InstructionContext& ctx) {
    const std::string reg = data_register(ctx.in().destination.reg);
    // Rotating by 16 swaps the halves: 0x12345678 becomes 0x56781234. The flags come from all 32
    // bits.
    ctx.line(reg + " = " + reg + " >> 16 | " + reg + " << 16;");
    if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags32(c, " + reg + ");");
    ctx.line(charge(timing::kSimple));
    return true;
}

bool emit_extend(InstructionContext& ctx) {
    const std::string reg = data_register(ctx.in().destination.reg);
    // Size 1 extends the low byte into the low word and keeps the upper half: 0x123456F0 becomes
    // 0x1234FFF0. Otherwise the low word extends to 32 bits.
    if (ctx.in().size == 1) {
        ctx.line(reg + " = (" + reg + " & 0xFFFF0000u) | (" + sign_extended(reg, 0) + " & 0xFFFFu);");
        if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags16(c, " + reg + ");");
    } else {
        ctx.line(reg + " = " + sign_extended(reg, 1) + ";");
        if (ctx.needs(kFlagsCvzn)) ctx.line("logic_flags32(c, " + reg + ");");
    }
    ctx.line(charge(timing::kSimple));
    return true;
}

// CLR writes without reading.
bool emit_clear(InstructionContext& ctx) {
    // Only data-alterable forms are taken, and the flags are a constant: Z set, N, V and C clear.
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode destination(ctx, in.destination, in.size, "d");
    destination.form_address();
    destination.write("0u");
    if (ctx.needs(kFlagsCvzn)) ctx.line("store_cvzn(c, 0x10000u);");
    ctx.line(charge(timing::Unary(in.size, destination.form())));
    return true;
}

// The old An is copied before a7 drops, so LINK a7 pushes a7's value from before the push.
bool emit_link(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const std::string reg = address_register(in.source.reg);
    ctx.line("uint32_t old = " + reg + ";");
    ctx.line("c.a[7] -= 4;");
    ctx.line("store32(c, c.a[7], old);");
    ctx.line(reg + " = c.a[7];");
    // The displacement is sign-extended from 16 bits before adding. 0xFFF8 becomes 0xFFFFFFF8, so
    // a7 drops by 8 in 32-bit wraparound.
    ctx.line("c.a[7] += " + hex_literal(uint32_t(int32_t(int16_t(in.destination.value)))) + "u;");
    ctx.line(charge(timing::kLink));
    return true;
}

// UNLK a7 leaves a7 at the long it read.
bool emit_unlink(InstructionContext& ctx) {
    // a7 moves to An before the long is read there. An takes the long last.
    const std::string reg = address_register(ctx.in().source.reg);
    ctx.line("c.a[7] = " + reg + ";");
    ctx.line("uint32_t value = load32(c, c.a[7]);");
    ctx.line("c.a[7] += 4;");
    ctx.line(reg + " = value;");
    ctx.line(charge(timing::kUnlink));
    return true;
}

// The user stack pointer is the other stack pointer in the supervisor state and a7 itself in
// the user state.
bool emit_move_user_stack(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    // The conditional expression is an lvalue, so one assignment writes whichever stack pointer
    // the current state selects.
    if (in.destination.kind == Operand::UserStack)
        ctx.line("(c.s ? c.other_sp : c.a[7]) = " + address_register(in.source.reg) + ";");
    else
        ctx.line(address_register(in.destination.reg) + " = c.s ? c.other_sp : c.a[7];");
    ctx.line(charge(timing::kSimple));
    return true;
}

}  // namespace

// False when the op is not handled here or its emitter refuses the operands; scope_locals then
// does not run. After a successful emit, any locals are wrapped in a scope.
bool emit_move(InstructionContext& ctx) {
    bool written;
    switch (ctx.in().op) {
        case Op::Move: written = emit_plain_move(ctx); break;
        case Op::Movea: written = emit_move_address(ctx); break;
        case Op::Moveq: written = emit_move_quick(ctx); break;
        case Op::Lea:
        case Op::Pea: written = emit_load_address(ctx); break;
        case Op::Movem: written = emit_move_multiple(ctx); break;
        case Op::Exg: written = emit_exchange(ctx); break;
        case Op::Swap: written = emit_swap(ctx); break;
        case Op::Ext: written = emit_extend(ctx); break;
        case Op::Clr: written = emit_clear(ctx); break;
        case Op::Link: written = emit_link(ctx); break;
        case Op::Unlk: written = emit_unlink(ctx); break;
        case Op::MoveUsp: written = emit_move_user_stack(ctx); break;
        default: written = false; break;
    }
    return written && scope_locals(ctx);
}

}  // namespace ornast
