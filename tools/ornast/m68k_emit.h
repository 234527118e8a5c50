#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tools/ornast/m68k_analyse.h"

namespace ornast {

// One routine's C++ text and what its file must declare before it (the routines it calls).
struct EmittedRoutine {
    uint32_t entry = 0;
    std::string name;
    std::string text;
    std::vector<std::string> declarations;
    size_t hand_offs = 0;  // instructions it leaves to the interpreter
};

std::string m68k_routine_name(uint32_t entry);
EmittedRoutine emit_m68k_routine(const M68KProgram& program, size_t routine);
// Whether the instruction has a generator that writes it out (else it goes to the interpreter).
bool m68k_written_out(const M68KProgram& program, size_t routine, const Instruction& in);

// What the code generator of one instruction works with. It appends lines to `code` and says
// whether control can reach the next instruction (`falls_through`); a generator that cannot
// write the instruction returns false and the instruction is handed to the interpreter.
class InstructionContext {
public:
    InstructionContext(const M68KProgram& program, size_t routine, const Instruction& in, std::set<std::string>& calls,
                       std::set<uint32_t>& labels)
        : program_(program), routine_(routine), in_(in), calls_(calls), labels_(labels) {}

    const Instruction& in() const { return in_; }
    const M68KProgram& program() const { return program_; }
    bool holds(uint32_t address) const { return program_.holder_of(address) == long(routine_); }

    void line(const std::string& text);
    // Code that goes on at the address: a jump to its block when the routine holds it, else
    // an exit with pc set.
    std::string transfer(uint32_t address);
    // The name of another routine, declared for the file.
    std::string callee(uint32_t entry);
    // The name of a flag routine, whose copy the file then carries (once the instruction is
    // written out).
    std::string flag_routine(const std::string& name);
    // Whether a later reader may see any of the flags (FlagBit) this instruction sets: when
    // not, their computation can be left out.
    bool needs(uint8_t flags) const { return (live_ & flags) != 0; }
    void set_live(uint8_t flags) { live_ = flags; }

    std::string code;
    bool falls_through = true;
    std::set<std::string> flag_routines;

private:
    const M68KProgram& program_;
    size_t routine_;
    const Instruction& in_;
    std::set<std::string>& calls_;
    std::set<uint32_t>& labels_;
    uint8_t live_ = kAllFlags;
};

using GroupEmitter = bool (*)(InstructionContext&);

// The generator of each instruction group; null hands the whole group to the interpreter.
GroupEmitter m68k_group_emitter(Group group);

// Group generators, one unit per family.
bool emit_branch(InstructionContext& ctx);
bool emit_loop(InstructionContext& ctx);
bool emit_jump(InstructionContext& ctx);
bool emit_call(InstructionContext& ctx);
bool emit_return(InstructionContext& ctx);
bool emit_return_from_exception(InstructionContext& ctx);
bool emit_trap(InstructionContext& ctx);
bool emit_status(InstructionContext& ctx);
bool emit_move(InstructionContext& ctx);
bool emit_arithmetic(InstructionContext& ctx);
bool emit_logic(InstructionContext& ctx);
bool emit_condition(InstructionContext& ctx);
bool emit_system(InstructionContext& ctx);
bool emit_shift(InstructionContext& ctx);
bool emit_bit(InstructionContext& ctx);
bool emit_multiply(InstructionContext& ctx);
bool emit_decimal(InstructionContext& ctx);

// The text of a flag routine that generated files carry a copy of; null for an unknown name.
const char* m68k_flag_routine_text(const std::string& name);

// Shared pieces of generated text.
std::string hex_literal(uint32_t value);              // 0x0001A4 style, six digits at least
std::string charge(uint32_t cycles);                  // the cycle counter advanced
std::string condition_expression(int condition);      // on the flag bytes of the context
std::string computed_address(const Operand& operand);  // the 32-bit address of an An-based or (d8,PC,Xn) operand

}  // namespace ornast
