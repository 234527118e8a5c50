/*
 * Works out, for each instruction address, which condition flags a later reader may still see, so
 * that flags the rest of the block overwrites need not be computed. flag_use gives each operation
 * the flags it may read and the ones it sets. live_flags lists each block's instructions in
 * address order and then walks them backwards, starting with every flag live. At each instruction
 * it records the live set after it, then removes what the instruction sets and adds what it reads.
 * An instruction whose flow is not Next, or that written_out returns false for, makes every flag
 * live again above it.
 */
#include "tools/ornast/m68k_flag_liveness.h"

#include <vector>

namespace ornast {

namespace {

// ADDX, SUBX, NEGX and the decimal operations read X as their carry in, and they read Z because
// they can only clear it, so Z is counted as read and never as set.
constexpr uint8_t kExtendAndZero = kFlagX | kFlagZ;

// Mode 1 is address register direct, and ADDQ or SUBQ to an address register sets no flags.
bool to_address_register(const Instruction& in) {
    return in.destination.kind == Operand::Address && in.destination.mode == 1;
}

// Whether control can go anywhere but to the next instruction in the block.
bool leaves_the_line(Flow flow) { return flow != Flow::Next; }

}  // namespace

FlagUse flag_use(const Instruction& in) {
    switch (in.op) {
        case Op::Move: case Op::Moveq: case Op::Clr: case Op::Swap: case Op::Ext: case Op::Tst:
        case Op::And: case Op::Andi: case Op::Or: case Op::Ori: case Op::Eor: case Op::Eori: case Op::Not:
        case Op::Mulu: case Op::Muls: case Op::Tas:
        case Op::Cmp: case Op::Cmpa: case Op::Cmpi: case Op::Cmpm:
            return {0, kFlagsCvzn};
        case Op::Movea: case Op::Lea: case Op::Pea: case Op::Exg: case Op::Link: case Op::Unlk: case Op::Movem:
        case Op::Movep: case Op::MoveUsp: case Op::Nop: case Op::Reset: case Op::Adda: case Op::Suba:
            // These neither read nor set a flag, so the live set passes through them unchanged.
            return {0, 0};
        case Op::Add: case Op::Addi: case Op::Sub: case Op::Subi: case Op::Neg:
            return {0, kAllFlags};
        case Op::Addq: case Op::Subq:
            return {0, to_address_register(in) ? uint8_t(0) : kAllFlags};
        case Op::Addx: case Op::Subx: case Op::Negx:
            // Z is left out of the set because these keep it when the result is zero.
            return {kExtendAndZero, kFlagC | kFlagV | kFlagN | kFlagX};
        case Op::Asl: case Op::Asr: case Op::Lsl: case Op::Lsr:
            // A count register of 0 leaves X.
            return {0, in.source.is_data_register() ? kFlagsCvzn : kAllFlags};
        case Op::Rol: case Op::Ror:
            return {0, kFlagsCvzn};
        case Op::Roxl: case Op::Roxr:
            return {kFlagX, in.source.is_data_register() ? kFlagsCvzn : kAllFlags};
        case Op::Btst: case Op::Bchg: case Op::Bclr: case Op::Bset:
            return {0, kFlagZ};
        case Op::Abcd: case Op::Sbcd: case Op::Nbcd:
            return {kExtendAndZero, kFlagC | kFlagN | kFlagX};
        case Op::MoveToCcr: case Op::MoveToSr:
            return {0, kAllFlags};
        // Scc tests C V Z N only, so X stays dead across it if nothing else reads it.
        case Op::Scc:
            return {kFlagsCvzn, 0};
        default:  // status-register reads and combinations, and whatever the interpreter runs
            return {kAllFlags, 0};
    }
}

std::map<uint32_t, uint8_t> live_flags(const M68KProgram& program, const WrittenOut& written_out) {
    std::map<uint32_t, uint8_t> live_after;
    std::vector<const Instruction*> line;
    for (const M68KBlock& block : program.blocks) {
        line.clear();
        for (uint32_t address = block.start; address < block.end;) {
            const Instruction& in = program.instruction(address);
            line.push_back(&in);
            address = in.next();
        }
        // A block's successor is not followed, so every flag counts as live at its end.
        uint8_t live = kAllFlags;
        for (auto it = line.rbegin(); it != line.rend(); ++it) {
            const Instruction& in = **it;
            // This is stored before the instruction's own effect is applied, so it is the set live
            // after it.
            live_after[in.address] = live;
            if (leaves_the_line(in.flow) || !written_out(block.routine, in)) {
                live = kAllFlags;
                continue;
            }
            const FlagUse use = flag_use(in);
            // Example: walking back over MOVE, CMP, Bcc, the Bcc resets live to all five flags.
            // CMP sets C V Z N and reads nothing, so only X is left, and live_after for the MOVE
            // is X alone.
            live = uint8_t((live & ~use.sets) | use.reads);
        }
    }
    return live_after;
}

}  // namespace ornast
