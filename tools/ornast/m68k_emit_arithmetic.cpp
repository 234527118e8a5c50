// Integer arithmetic and compares: ADD, SUB and their A, I, Q and X forms, NEG, NEGX, CMP,
// CMPA, CMPI, CMPM and TST. Flags come from the file's flag routines, the shared flags_add and
// the context's SubtractFlags, which set them as the interpreter does.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

namespace {

// The sum or difference alone, for when no later instruction reads its flags.
std::string plain(const std::string& a, const char* op, const std::string& b, int size) {
    // The mask cuts the result back to the operand's size, so a carry out of the top bit or a
    // borrow below zero is dropped rather than reaching the destination.
    return "(" + a + op + b + ") & " + size_mask(size);
}

// Calls that leave the flags of a (destination) op b (source) and give the result; the plain
// result where the flags are dead.
std::string add_flags(InstructionContext& ctx, const std::string& a, const std::string& b, int size) {
    // ADD sets X as well as C, V, Z and N, so the flag routine stays whenever any one of them is
    // live; only when all five are dead does the bare sum remain.
    if (!ctx.needs(kAllFlags)) return plain(a, " + ", b, size);
    // The size suffix names a separate routine per size, and registering it through flag_routine
    // makes the generated file carry a copy of just the routines it uses.
    return ctx.flag_routine("flags_add" + size_suffix(size)) + "(c, " + a + ", " + b + ")";
}

std::string subtract_flags(InstructionContext& ctx, const std::string& a, const std::string& b, int size, bool set_x) {
    // SUB, SUBI, SUBQ and NEG pass set_x true, so a live X alone keeps the call; compares pass
    // false and need only one of C, V, Z and N to be read.
    if (!ctx.needs(set_x ? kAllFlags : kFlagsCvzn)) return plain(a, " - ", b, size);
    const std::string x = set_x ? "true" : "false";
    // A long subtract goes through flags_sub_sized with the size passed as 2, while byte and word
    // use their suffixed routines.
    if (size == 2) return ctx.flag_routine("flags_sub_sized") + "(c, " + a + ", " + b + ", 2, " + x + ")";
    return ctx.flag_routine("flags_sub" + size_suffix(size)) + "(c, " + a + ", " + b + ", " + x + ")";
}

std::string compare_flags(InstructionContext& ctx, const std::string& a, const std::string& b, int size) {
    // CMP writes no result, so with its flags dead nothing is left but the evaluation of both
    // operand expressions.
    if (!ctx.needs(kFlagsCvzn)) return "(void)" + a + ", (void)" + b + ";";  // only the reads remain
    // The other sizes reuse the subtract path with X untouched, and the trailing semicolon throws
    // the difference away.
    if (size == 2) return ctx.flag_routine("flags_cmp32") + "(c, " + a + ", " + b + ");";
    return subtract_flags(ctx, a, b, size, false) + ";";
}

// Chooses the subtracting half for the ADD/SUB and constant paths; ADDX/SUBX test their op
// directly.
bool subtracts(Op op) { return op == Op::Sub || op == Op::Subi || op == Op::Subq || op == Op::Suba || op == Op::Subx; }

// ADD and SUB between a data register and an operand, either way round.
bool emit_add_subtract(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const bool subtract = subtracts(in.op);
    // Dn as destination: the register is the left operand, so SUB ea,Dn computes Dn - ea, and a
    // byte operation refuses sources outside kDataForms.
    if (in.destination.is_data_register()) {
        const std::string reg = data_register(in.destination.reg);
        return emit_into_data_register(
            ctx, in.source, in.destination.reg, size, size == 0 ? kDataForms : kAllForms,
            [&](const std::string& value) {
                return subtract ? subtract_flags(ctx, reg, value, size, true) : add_flags(ctx, reg, value, size);
            },
            "", [size](Ea form) { return timing::AluToRegister(size, form); });
    }
    // Otherwise the data register is the source and the operand the left side: SUB D1,(A0) writes
    // (A0) - D1 back to memory.
    const std::string reg = data_register(in.source.reg);
    return emit_read_modify_write(
        ctx, in.destination, size, kMemoryAlterable,
        [&](const std::string& value) {
            return subtract ? subtract_flags(ctx, value, reg, size, true) : add_flags(ctx, value, reg, size);
        },
        "", [size](Ea form) { return timing::AluToOperand(size, form); });
}

// ADDA, SUBA: all 32 bits of An, a word source sign-extended; no flags.
bool emit_address_arithmetic(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    // A false return hands the instruction to the interpreter.
    if (!takes(in.source, kAllForms)) return false;
    OperandCode source(ctx, in.source, in.size, "s");
    source.form_address();
    std::string value = source.read();
    // A word source is widened first: SUBA.W with 0xFFFF subtracts 0xFFFFFFFF, which leaves An one
    // higher.
    ctx.line(address_register(in.destination.reg) + (in.op == Op::Suba ? " -= " : " += ") +
             sign_extended(value, in.size) + ";");
    ctx.line(charge(timing::AddressArithmetic(in.size, source.form())));
    return true;
}

// ADDI, SUBI, ADDQ, SUBQ: an operand op a constant; ADDQ and SUBQ to An work on 32 bits
// without flags.
bool emit_constant_arithmetic(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const bool subtract = subtracts(in.op);
    const bool quick = in.op == Op::Addq || in.op == Op::Subq;
    // The u suffix keeps the generated arithmetic unsigned.
    const std::string constant = hex_literal(in.source.value) + "u";
    if (quick && in.destination.form() == Ea::AddressRegister) {
        // A byte ADDQ or SUBQ to An is not written out, so it goes to the interpreter.
        if (size == 0) return false;
        ctx.line(address_register(in.destination.reg) + (subtract ? " -= " : " += ") + constant + ";");
        ctx.line(charge(timing::AddQuick(size, Ea::AddressRegister)));
        return true;
    }
    return emit_read_modify_write(
        ctx, in.destination, size, kDataAlterable,
        [&](const std::string& value) {
            return subtract ? subtract_flags(ctx, value, constant, size, true) : add_flags(ctx, value, constant, size);
        },
        "", [&](Ea form) {
            // ADDI and SUBI take the immediate timing, ADDQ and SUBQ their own quick ones.
            return !quick ? timing::Immediate(size, form)
                          : subtract ? timing::SubtractQuick(size, form) : timing::AddQuick(size, form);
        });
}

// ADDX, SUBX: Dy,Dx or -(Ay),-(Ax), both addresses formed before either read; Z only cleared.
bool emit_extended(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    // Mode 4 is the -(An) form, which picks the memory timing below.
    const bool memory = in.source.mode == 4;
    OperandCode source(ctx, in.source, size, "s");
    OperandCode destination(ctx, in.destination, size, "d");
    // Both addresses are formed, Ay then Ax, before either read.
    source.form_address();
    destination.form_address();
    std::string a = source.read();
    std::string b = destination.read();
    std::string result;
    // The destination comes first, so the result is destination minus source, the form the header
    // gives for SUBX.
    if (in.op == Op::Subx)
        result = "c.SubtractFlags(" + b + ", " + a + ", " + std::to_string(size) + ", true, true, true)";
    else if (size == 2)
        result = ctx.flag_routine("flags_addx32") + "(c, " + b + ", " + a + ", true, true)";
    else
        result = "flags_add(c, " + b + ", " + a + ", " + std::to_string(size) + ", true, true)";
    ctx.line("uint32_t r = " + result + ";");
    destination.write("r");
    ctx.line(charge(in.op == Op::Subx ? timing::SubtractExtended(size, memory) : timing::AddExtended(size, memory)));
    return true;
}

// NEG is 0 - operand; NEGX 0 - operand - X, with Z only cleared.
bool emit_negate(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    return emit_read_modify_write(
        ctx, in.destination, size, kDataAlterable,
        [&](const std::string& value) {
            // NEG can fall back to a plain 0 - value when its flags are dead; NEGX always calls
            // SubtractFlags, whose result also depends on X.
            if (in.op == Op::Neg) return subtract_flags(ctx, "0u", value, size, true);
            return "c.SubtractFlags(0u, " + value + ", " + std::to_string(size) + ", true, true, true)";
        },
        "", [size](Ea form) { return timing::Unary(size, form); });
}

// CMP ea,Dn; CMPA ea,An on all 32 bits; CMPI #,ea; CMPM (Ay)+,(Ax)+. X is left alone.
bool emit_compare(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    switch (in.op) {
        case Op::Cmp: {
            // A byte CMP refuses sources outside kDataForms, as ADD and SUB do.
            if (!takes(in.source, size == 0 ? kDataForms : kAllForms)) return false;
            OperandCode source(ctx, in.source, size, "s");
            source.form_address();
            std::string value = source.read();
            ctx.line(compare_flags(ctx, data_register(in.destination.reg), value, size));
            ctx.line(charge(timing::Compare(size, source.form())));
            return true;
        }
        case Op::Cmpa: {
            if (!takes(in.source, kAllForms)) return false;
            OperandCode source(ctx, in.source, size, "s");
            source.form_address();
            std::string value = source.read();
            // CMPA compares all 32 bits: the word source is sign-extended and the size forced to
            // 2, so CMPA.W #0xFFFF,A0 compares A0 with 0xFFFFFFFF through flags_cmp32.
            ctx.line(compare_flags(ctx, address_register(in.destination.reg), sign_extended(value, size), 2));
            ctx.line(charge(timing::CompareAddress(size, source.form())));
            return true;
        }
        case Op::Cmpi: {
            if (!takes(in.destination, kDataAlterable)) return false;
            OperandCode destination(ctx, in.destination, size, "d");
            destination.form_address();
            std::string value = destination.read();
            // The operand is the minuend and the immediate is subtracted from it.
            ctx.line(compare_flags(ctx, value, hex_literal(in.source.value) + "u", size));
            ctx.line(charge(timing::CompareImmediate(size, destination.form())));
            return true;
        }
        default: {  // CMPM
            OperandCode source(ctx, in.source, size, "s");
            OperandCode destination(ctx, in.destination, size, "d");
            // The source is formed and read before the destination, so (Ay)+ is taken before
            // (Ax)+; the flags come from Ax's value minus Ay's.
            source.form_address();
            std::string a = source.read();
            destination.form_address();
            std::string b = destination.read();
            ctx.line(compare_flags(ctx, b, a, size));
            ctx.line(charge(timing::CompareMemory(size)));
            return true;
        }
    }
}

bool emit_test(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    if (!takes(in.destination, kDataAlterable)) return false;
    OperandCode operand(ctx, in.destination, in.size, "d");
    operand.form_address();
    std::string value = operand.read();
    // TST sets N and Z and clears V and C, the same rule as the logic instructions, so it uses
    // logic_flags; dead flags leave only the read.
    if (ctx.needs(kFlagsCvzn))
        ctx.line("logic_flags" + size_suffix(in.size) + "(c, " + value + ");");
    else
        ctx.line("(void)" + value + ";");
    ctx.line(charge(timing::Test(in.size, operand.form())));
    return true;
}

}  // namespace

bool emit_arithmetic(InstructionContext& ctx) {
    bool written;
    switch (ctx.in().op) {
        case Op::Add:
        case Op::Sub: written = emit_add_subtract(ctx); break;
        case Op::Adda:
        case Op::Suba: written = emit_address_arithmetic(ctx); break;
        case Op::Addi:
        case Op::Subi:
        case Op::Addq:
        case Op::Subq: written = emit_constant_arithmetic(ctx); break;
        case Op::Addx:
        case Op::Subx: written = emit_extended(ctx); break;
        case Op::Neg:
        case Op::Negx: written = emit_negate(ctx); break;
        case Op::Cmp:
        case Op::Cmpa:
        case Op::Cmpi:
        case Op::Cmpm: written = emit_compare(ctx); break;
        case Op::Tst: written = emit_test(ctx); break;
        // An op outside this family writes nothing and goes to the interpreter.
        default: written = false; break;
    }
    // The && means scope_locals runs only after a generator has written code, and a false from it
    // also sends the instruction to the interpreter.
    return written && scope_locals(ctx);
}

}  // namespace ornast
