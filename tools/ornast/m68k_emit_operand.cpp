/*
 * Builds the C++ text that instruction emitters assemble: register names, masks, sign extension,
 * and OperandCode, which forms, reads and writes one effective-address operand. A caller must call
 * form_address before read or write, because both use the address_ it sets, and a read before a
 * write lands in the local that write is given. emit_read_modify_write and emit_into_data_register
 * chain those steps for one operand, put the result in a local `r`, and add the charge for the
 * operand's form. scope_locals then wraps any code that declares locals in braces.
 */
#include "tools/ornast/m68k_emit_operand.h"

namespace ornast {

namespace timing = korvex::timing;
using timing::Ea;

// Only Address and Immediate operands qualify, so a register list, the status register or an
// absent operand is refused whatever `forms` holds.
bool takes(const Operand& operand, EaForms forms) {
    if (operand.kind != Operand::Address && operand.kind != Operand::Immediate) return false;
    return (forms & ea_bit(operand.form())) != 0;
}

std::string data_register(int n) { return "c.d[" + std::to_string(n) + "]"; }

std::string address_register(int n) { return "c.a[" + std::to_string(n) + "]"; }

// `size` indexes a three-entry table: 0 byte, 1 word, 2 long.
std::string size_mask(int size) {
    static const char* const kMasks[3] = {"0xFFu", "0xFFFFu", "0xFFFFFFFFu"};
    return kMasks[size];
}

// A long (size 2) comes back unchanged; byte and word go through the signed type of their width,
// so word 0x8000 becomes 0xFFFF8000.
std::string sign_extended(const std::string& value, int size) {
    if (size == 0) return "uint32_t(int32_t(int8_t(" + value + ")))";
    if (size == 1) return "uint32_t(int32_t(int16_t(" + value + ")))";
    return value;
}

std::string size_suffix(int size) {
    static const char* const kSuffixes[3] = {"8", "16", "32"};
    return kSuffixes[size];
}

// The address is formed once and used for both the read and the write, so (An)+ or -(An) steps the
// register once. The `after` line runs between computing `r` and storing it, while the old value's
// local is still there.
bool emit_read_modify_write(InstructionContext& ctx, const Operand& operand, int size, EaForms forms,
                            const std::function<std::string(const std::string& value)>& result,
                            const std::string& after, const std::function<uint32_t(korvex::timing::Ea)>& cycles) {
    if (!takes(operand, forms)) return false;
    OperandCode code(ctx, operand, size, "d");
    code.form_address();
    std::string value = code.read();
    ctx.line("uint32_t r = " + result(value) + ";");
    if (!after.empty()) ctx.line(after);
    code.write("r");
    ctx.line(charge(cycles(code.form())));
    return true;
}

// The destination is built as an Address operand on `reg` and written through OperandCode::write
// at the size. The charge comes from the source's form only.
bool emit_into_data_register(InstructionContext& ctx, const Operand& source, int reg, int size, EaForms forms,
                             const std::function<std::string(const std::string& value)>& result,
                             const std::string& after, const std::function<uint32_t(korvex::timing::Ea)>& cycles) {
    if (!takes(source, forms)) return false;
    OperandCode code(ctx, source, size, "s");
    code.form_address();
    std::string value = code.read();
    ctx.line("uint32_t r = " + result(value) + ";");
    if (!after.empty()) ctx.line(after);
    Operand destination;
    destination.kind = Operand::Address;
    destination.reg = uint8_t(reg);
    OperandCode(ctx, destination, size, "d").write("r");
    ctx.line(charge(cycles(code.form())));
    return true;
}

// Code is left as it is unless it starts with, or has a line starting with, "uint32_t ". Otherwise
// every line gets four spaces of indent and the whole is put between braces.
bool scope_locals(InstructionContext& ctx) {
    if (ctx.code.rfind("uint32_t ", 0) != 0 && ctx.code.find("\nuint32_t ") == std::string::npos) return true;
    std::string scoped = "{\n";
    size_t at = 0;
    while (at < ctx.code.size()) {
        size_t end = ctx.code.find('\n', at);
        scoped += "    " + ctx.code.substr(at, end - at) + "\n";
        at = end + 1;
    }
    ctx.code = scoped + "}\n";
    return true;
}

namespace {

// Only text containing a space is put in brackets: "r" stays bare, while "dv | 0x80u" becomes "(dv
// | 0x80u)", so the mask in write applies to the whole expression.
std::string parenthesised(const std::string& expression) {
    return expression.find(' ') == std::string::npos ? expression : "(" + expression + ")";
}

}  // namespace

// Locals are named after the operand, for example "sa" for name "s", so source and destination
// don't clash. A byte through a7 steps by 2: byte -(a7) subtracts 2, byte -(a0) subtracts 1.
void OperandCode::form_address() {
    const std::string reg = address_register(o_.reg);
    // A byte step through a7 keeps the stack word-aligned.
    const uint32_t step = (size_ == 0 && o_.reg == 7) ? 2 : korvex::kSizeBytes[size_];
    const std::string local = name_ + "a";
    switch (form()) {
        case Ea::DataRegister:
        case Ea::AddressRegister:
        case Ea::Immediate: return;
        // The local takes An before the step, so the access uses the old address.
        case Ea::PostIncrement:
            ctx_.line("uint32_t " + local + " = " + reg + ";");
            ctx_.line(reg + " += " + std::to_string(step) + ";");
            address_ = local;
            return;
        // The step comes first, and the local takes the lowered An.
        case Ea::PreDecrement:
            ctx_.line(reg + " -= " + std::to_string(step) + ";");
            ctx_.line("uint32_t " + local + " = " + reg + ";");
            address_ = local;
            return;
        case Ea::AbsoluteWord:
        case Ea::AbsoluteLong:
        // These forms need no run-time arithmetic: the address is the constant held in the
        // operand.
        case Ea::PcDisplacement: address_ = hex_literal(o_.value); return;
        default:  // (An), d16(An), d8(An,Xn), d8(PC,Xn)
            ctx_.line("uint32_t " + local + " = " + computed_address(o_) + ";");
            address_ = local;
            return;
    }
}

// Each read declares name_ + "v", so one OperandCode can emit only one read per instruction
// without declaring that local twice.
std::string OperandCode::read() {
    static const char* const kData[3] = {"load8", "load16", "load32"};
    static const char* const kProgram[3] = {"image8", "image16", "image32"};
    const std::string local = name_ + "v";
    std::string value;
    switch (form()) {
        case Ea::DataRegister: value = data_register(o_.reg); break;
        case Ea::AddressRegister: value = address_register(o_.reg); break;
        // An immediate is cut to the size at generation time and returned as a literal, with no
        // local. For example, 0x1234 at byte size gives 0x34.
        case Ea::Immediate: return hex_literal(o_.value & korvex::kSizeMask[size_]) + "u";
        case Ea::PcDisplacement:
        // PC-relative operands are read through the image routines rather than the data loads.
        case Ea::PcIndexed: value = std::string(kProgram[size_]) + "(c, " + address_ + ")"; break;
        default: value = std::string(kData[size_]) + "(c, " + address_ + ")"; break;
    }
    // Registers are cut to the size here, so a byte of d1 reads as "c.d[1] & 0xFFu".
    if (size_ < 2 && korvex::timing::IsRegister(form())) value += " & " + size_mask(size_);
    ctx_.line("uint32_t " + local + " = " + value + ";");
    return local;
}

// Memory forms use address_, so form_address must run first.
void OperandCode::write(const std::string& value) {
    static const char* const kStores[3] = {"store8", "store16", "store32"};
    static const char* const kKeep[2] = {"0xFFFFFF00u", "0xFFFF0000u"};
    switch (form()) {
        case Ea::DataRegister: {
            const std::string reg = data_register(o_.reg);
            // A byte or word write keeps the rest of the register: a byte of r into d2 gives
            // c.d[2] = (c.d[2] & 0xFFFFFF00u) | (r & 0xFFu).
            if (size_ == 2)
                ctx_.line(reg + " = " + value + ";");
            else
                ctx_.line(reg + " = (" + reg + " & " + kKeep[size_] + ") | (" + parenthesised(value) + " & " +
                          size_mask(size_) + ");");
            return;
        }
        // An address register takes the value unmasked, at any size.
        case Ea::AddressRegister: ctx_.line(address_register(o_.reg) + " = " + value + ";"); return;
        default: ctx_.line(std::string(kStores[size_]) + "(c, " + address_ + ", " + value + ");"); return;
    }
}

}  // namespace ornast
