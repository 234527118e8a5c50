#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "board/m68k.h"  // the per-size tables
#include "board/m68k_timing.h"
#include "tools/ornast/m68k_emit.h"

namespace ornast {

// Sets of operand forms, as bits by korvex::timing::Ea: the addressing modes an instruction
// takes. Forms outside them are not 68000 instructions; those go to the interpreter.
using EaForms = uint16_t;
constexpr EaForms ea_bit(korvex::timing::Ea ea) { return EaForms(1u << int(ea)); }
inline constexpr EaForms kAllForms = 0x0FFF;
inline constexpr EaForms kDataForms = kAllForms & ~ea_bit(korvex::timing::Ea::AddressRegister);
inline constexpr EaForms kDataAlterable = 0x01FD;  // Dn, (An), (An)+, -(An), d16(An), d8(An,Xn), abs
inline constexpr EaForms kMemoryAlterable = 0x01FC;
inline constexpr EaForms kAlterable = kDataAlterable | ea_bit(korvex::timing::Ea::AddressRegister);
inline constexpr EaForms kControl = 0x07E4;  // (An), d16(An), d8(An,Xn), abs, d16(PC), d8(PC,Xn)

// Whether an effective-address operand is one of the forms.
bool takes(const Operand& operand, EaForms forms);

// The generated text of one effective-address operand of an instruction at a size: its address
// is formed once, with the register update of (An)+ or -(An), then read and written there. Each
// read lands in a local of its own, so that accesses keep their order. `name` keeps the
// locals of two operands of one instruction apart.
class OperandCode {
public:
    OperandCode(InstructionContext& ctx, const Operand& operand, int size, const std::string& name)
        : ctx_(ctx), o_(operand), size_(size), name_(name) {}

    korvex::timing::Ea form() const { return o_.form(); }
    bool is_register() const { return korvex::timing::IsRegister(form()) && o_.kind == Operand::Address; }

    // Emits the address, and the register update, of a memory operand; nothing for the others.
    void form_address();
    // The address formed (a local or a constant).
    std::string address() const { return address_; }
    // Emits a read at the size into a local and returns the local's name.
    std::string read();
    // Emits the write of the low bits of `value` at the size: a data register keeps its other
    // bits, an address register takes all 32.
    void write(const std::string& value);

private:
    InstructionContext& ctx_;
    Operand o_;
    int size_;
    std::string name_;
    std::string address_;
};

// A read-modify-write of an operand at a size: its address formed once, the value read, the
// result (an expression of the value's local, which may set flags) written back, a line after
// it where given, then the charge of the operand's form. False, writing nothing, when the
// operand is not one of the forms.
bool emit_read_modify_write(InstructionContext& ctx, const Operand& operand, int size, EaForms forms,
                            const std::function<std::string(const std::string& value)>& result,
                            const std::string& after, const std::function<uint32_t(korvex::timing::Ea)>& cycles);

// An operand combined into a data register: the operand formed and read, the result (an
// expression of the value's local) written to the register at the size, a line after it where
// given, then the charge of the operand's form. False when the operand is not one of the forms.
bool emit_into_data_register(InstructionContext& ctx, const Operand& source, int reg, int size, EaForms forms,
                             const std::function<std::string(const std::string& value)>& result,
                             const std::string& after, const std::function<uint32_t(korvex::timing::Ea)>& cycles);

// Puts an instruction's code in a scope of its own when it declares locals, so that a jump to a
// later label never crosses them. Returns true, for the group emitters' last step.
bool scope_locals(InstructionContext& ctx);

// Text pieces.
std::string data_register(int n);     // c.d[n]
std::string address_register(int n);  // c.a[n]
std::string size_mask(int size);      // 0xFFu, 0xFFFFu, 0xFFFFFFFFu
std::string sign_extended(const std::string& value, int size);  // to 32 bits from a byte or word
std::string size_suffix(int size);    // 8, 16, 32: the flag routines by size

}  // namespace ornast
