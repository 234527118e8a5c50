// Shifts and rotates: a data register by an immediate count (1-8) or by a count register mod
// 64, or a memory word by one bit. The results and flags come from the file's shift routines,
// which the compiler folds for a constant count; the charge of a register count is counted at
// run time. Where no later instruction can read the flags, a shift by a constant count is a
// plain host shift.
#include <string>

#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

namespace {

enum class Kind { Arithmetic, Logical, RotateExtended, Rotate };

struct ShiftForm {
    Kind kind;
    bool left;
};

ShiftForm shift_form(Op op) {
    switch (op) {
        case Op::Asl: return {Kind::Arithmetic, true};
        case Op::Asr: return {Kind::Arithmetic, false};
        case Op::Lsl: return {Kind::Logical, true};
        case Op::Lsr: return {Kind::Logical, false};
        case Op::Roxl: return {Kind::RotateExtended, true};
        case Op::Roxr: return {Kind::RotateExtended, false};
        case Op::Rol: return {Kind::Rotate, true};
        default: return {Kind::Rotate, false};
    }
}

std::string routine_of(Kind kind) {
    static const char* const kRoutines[] = {"arithmetic_shift_by_count", "shift_by_count", "rotate_extended_by_count",
                                            "rotate_by_count"};
    return kRoutines[int(kind)];
}

// The call that shifts `value` by `count` and sets the flags.
std::string shift_call(InstructionContext& ctx, ShiftForm form, const std::string& value, const std::string& count,
                       int size) {
    return ctx.flag_routine(routine_of(form.kind)) + "(c, " + (form.left ? "true" : "false") + ", " + value + ", " +
           count + ", " + std::to_string(size) + ")";
}

// The result alone of a shift by a constant count of 1-8, for when no one reads its flags;
// empty for the rotates through X, which always need X.
std::string plain_shift(ShiftForm form, const std::string& value, uint32_t count, int size) {
    const uint32_t bits = korvex::kSizeBytes[size] * 8;
    const std::string mask = size_mask(size);
    const std::string masked = "(" + value + " & " + mask + ")";
    const std::string n = std::to_string(count);
    switch (form.kind) {
        case Kind::Arithmetic:
            if (form.left) return "(" + value + " << " + n + ") & " + mask;
            return "uint32_t(int32_t(" + sign_extended(value, size) + ") >> " + n + ") & " + mask;
        case Kind::Logical:
            if (form.left) return "(" + value + " << " + n + ") & " + mask;
            return masked + " >> " + n;
        case Kind::Rotate: {
            const uint32_t k = form.left ? count % bits : (bits - count % bits) % bits;  // as a left rotation
            if (k == 0) return masked;
            return "(" + masked + " << " + std::to_string(k) + " | " + masked + " >> " + std::to_string(bits - k) +
                   ") & " + mask;
        }
        default: return "";
    }
}

bool emit_register_shift(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const int size = in.size;
    const ShiftForm form = shift_form(in.op);
    const std::string reg = data_register(in.destination.reg);
    OperandCode destination(ctx, in.destination, size, "d");
    if (in.source.kind == Operand::Immediate) {
        const uint32_t count = in.source.value;
        std::string result = plain_shift(form, reg, count, size);
        if (result.empty() || ctx.needs(kAllFlags)) result = shift_call(ctx, form, reg, std::to_string(count) + "u", size);
        ctx.line("uint32_t r = " + result + ";");
        destination.write("r");
        ctx.line(charge(timing::ShiftRegister(size, count)));
        return true;
    }
    // The count register is read before the operand, which may be the same register.
    ctx.line("uint32_t n = " + data_register(in.source.reg) + " & 63;");
    ctx.line("uint32_t r = " + shift_call(ctx, form, reg, "n", size) + ";");
    destination.write("r");
    ctx.line("c.cycles += " + std::to_string(timing::ShiftRegister(size, 0)) + "u + 2u * n;");
    return true;
}

// A memory word by one bit.
bool emit_memory_shift(InstructionContext& ctx) {
    const Instruction& in = ctx.in();
    const ShiftForm form = shift_form(in.op);
    return emit_read_modify_write(
        ctx, in.destination, 1, kMemoryAlterable,
        [&](const std::string& value) {
            std::string result = plain_shift(form, value, 1, 1);
            return result.empty() || ctx.needs(kAllFlags) ? shift_call(ctx, form, value, "1u", 1) : result;
        },
        "", [](Ea form) { return timing::ShiftMemory(form); });
}

}  // namespace

bool emit_shift(InstructionContext& ctx) {
    const bool written = ctx.in().destination.is_data_register() && ctx.in().source.kind != Operand::None
                             ? emit_register_shift(ctx)
                             : emit_memory_shift(ctx);
    return written && scope_locals(ctx);
}

}  // namespace ornast
