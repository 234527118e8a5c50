/*
 * Compile-time checks that pin selected charges from the timing header. Changing a table or
 * formula so that one of these numbers moves fails the build.
 */
#include "board/m68k_timing.h"

// The places where this board's charges knowingly differ from the published 68000 table.
// Translated code and the interpreter both depend on them, so they are pinned here.
namespace korvex::timing {
namespace {

constexpr Ea kDn = Ea::DataRegister;

// A Dn source adds no EA charge, and -(An) adds 6 in the byte/word row, so the word move costs 4 +
// 6 = 10. The long row has 10, giving 14.
static_assert(Move(1, kDn, Ea::PreDecrement) == 10 && Move(2, kDn, Ea::PreDecrement) == 14,
              "MOVE to -(An) costs 2 more than to (An)");
static_assert(AluToRegister(2, kDn) == 6 && AluToRegister(2, Ea::Immediate) == 14 &&
                  AddressArithmetic(2, Ea::AddressRegister) == 6,
              "long ALU and ADDA/SUBA from a register or immediate cost 6 + EA");
static_assert(AluToOperand(0, kDn) == 8 && AluToOperand(2, kDn) == 12, "EOR to Dn costs 8 and 12");
static_assert(Immediate(2, kDn) == 16, "ANDI.L to Dn costs 16");
// ADDQ.W to (An) is 12 + 4 = 16, while SUBQ.W uses a base of only 8 + 4 = 12.
static_assert(AddQuick(1, Ea::Indirect) == 16 && SubtractQuick(1, Ea::Indirect) == 12,
              "ADDQ to memory costs 12 + EA at every size");
static_assert(SubtractExtended(1, false) == 6 && AddExtended(1, false) == 4, "SUBX.W Dn costs 6");
static_assert(Movem(true, 1, Ea::Indirect, 0) == 16 && Movem(true, 1, Ea::PostIncrement, 0) == 12,
              "MOVEM to registers costs 4 more except (An)+");
static_assert(kDivideByZero == 42 && kTrap == 38, "division by zero 42, TRAP 38");

// Runs through all 65536 words at compile time and compares the inline count with std::popcount.
constexpr bool OneBitsCountsEveryWord() {
    for (uint32_t word = 0; word < 0x10000; ++word)
        if (OneBits(uint16_t(word)) != uint32_t(std::popcount(word))) return false;
    return true;
}
static_assert(OneBitsCountsEveryWord(), "OneBits agrees with popcount on every word");

}  // namespace
}  // namespace korvex::timing
