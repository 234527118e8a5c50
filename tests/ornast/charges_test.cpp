// The worked charges of data movement and arithmetic, each instruction run as its own
// translated routine and through the interpreter: both must charge the number in the table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "board/machine.h"
#include "charges_symbols.h"
#include "translated/block_lookup.h"

using namespace korvex;
using namespace charges_symbols;

namespace {

// One row of the table. `what` names the row in failure messages, `address` is the routine in the
// charges binary, `cycles` is the expected charge and `z` is loaded into the Z flag first. The SNE
// rows differ only in z and charge 6 with Z clear but 4 with Z set.
struct Charge {
    const char* what;
    uint32_t address;
    uint64_t cycles;
    uint8_t z = 0;  // for the conditions
};

// Each row is run twice, once translated and once interpreted, and both runs must give the same
// cycle count.
const Charge kCharges[] = {
    {"MOVE.L #imm,Dn", computed_move_l_imm_dn, 12},
    {"MOVE.L #imm,(An)", computed_move_l_imm_ind, 20},
    {"MOVE.W d16(An),Dn", computed_move_w_disp_dn, 12},
    {"MOVE.L d16(An),Dn", computed_move_l_disp_dn, 16},
    {"MOVE.W d8(PC,Xn),Dn", computed_move_w_pcidx_dn, 14},
    {"MOVE.B d8(An,Xn),Dn", computed_move_b_idx_dn, 14},
    {"MOVE.B Dn,d16(An)", computed_move_b_dn_disp, 12},
    {"MOVE.L An,d16(An)", computed_move_l_an_disp, 16},
    {"MOVEA.L d16(An),An", computed_movea_l_disp_an, 16},
    {"MOVEA.L (A0),A1", computed_movea_l_ind_an, 12},
    {"MOVE.W (A0),-(A1)", computed_move_w_ind_pre, 14},
    {"MOVE.W D0,-(A7)", computed_move_w_dn_pre, 10},
    {"MOVE.L A0,-(A7)", computed_move_l_an_pre, 14},
    {"MOVE.L -(A0),-(A1)", computed_move_l_pre_pre, 24},
    {"TST.B d16(An)", computed_tst_b_disp, 12},
    {"ADD.L D1,D0", computed_add_l_dn_dn, 6},
    {"ADD.L #imm,D0", computed_add_l_imm_dn, 14},
    {"ADD.L d16(An),Dn", computed_add_l_disp_dn, 18},
    {"ADD.L Dn,d16(An)", computed_add_l_dn_disp, 24},
    {"ADD.L D0,(A0)", computed_add_l_dn_ind, 20},
    {"OR.L Dn,Dn", computed_or_l_dn_dn, 6},
    {"EOR.B D0,D1", computed_eor_b_dn_dn, 8},
    {"EOR.L D0,D1", computed_eor_l_dn_dn, 12},
    {"ANDI.L #imm,Dn", computed_andi_l_dn, 16},
    {"ADDA.W d8(An,Xn),An", computed_adda_w_idx_an, 18},
    {"ADDA.W d16(An),An", computed_adda_w_disp_an, 16},
    {"ADDA.L #imm,An", computed_adda_l_imm_an, 14},
    {"ADDQ.B #1,(A4)", computed_addq_b_ind, 16},
    {"ADDQ.B #1,d16(A4)", computed_addq_b_disp, 20},
    {"SUBQ.B #1,(A4)", computed_subq_b_ind, 12},
    {"SUBX.W D1,D0", computed_subx_w_dn_dn, 6},
    {"ADDX.W D1,D0", computed_addx_w_dn_dn, 4},
    {"CMPA.W D1,A3", computed_cmpa_w_dn_an, 6},
    {"CMPM.L (A0)+,(A1)+", computed_cmpm_l, 20},
    {"CLR.L Dn", computed_clr_l_dn, 6},
    {"NEG.L (A0)", computed_neg_l_ind, 20},
    {"LEA d8(An,Xn)", computed_lea_idx, 12},
    {"PEA abs.L", computed_pea_absl, 20},
    {"EXG", computed_exg, 6},
    {"SWAP", computed_swap, 4},
    {"LINK", computed_link, 16},
    {"UNLK", computed_unlk, 12},
    {"MOVE A1,USP", computed_move_to_usp, 4},
    {"SNE Dn, Z clear", computed_sne_dn, 6, 0},
    {"SNE Dn, Z set", computed_sne_dn, 4, 1},
    {"ANDI #$EF,CCR", computed_andi_ccr, 20},
    {"ORI #$0700,SR", computed_ori_sr, 20},
    {"MOVE #$2700,SR", computed_move_imm_sr, 16},
    {"MOVEM.L d16(PC),D0-D7", computed_movem_l_pcdisp, 84},
    {"MOVEM.L D0-D7,(An)", computed_movem_l_to_ind, 72},
    {"MOVEM.L (An),D2-D7", computed_movem_l_ind, 64},
    {"MOVEM.L (A7)+,D0-D7/A0-A6", computed_movem_l_pop15, 132},
    {"MOVEM.L D0-D3,-(A1)", computed_movem_l_push4, 40},
    {"MOVEM.L (A0)+ with three registers", computed_movem_l_post3, 36},
    {"MOVEM.W D0-D7,-(A7)", computed_movem_w_push8, 40},
    {"MOVEM.L (A1)+,D0-D3", computed_movem_l_post4, 44},
    {"MOVEM.W d8(An,Xn),D0-D1", computed_movem_w_idx, 30},
};

class Charges : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole binary is read. If the file is missing, `program` stays empty and the next
        // assert stops the test.
        std::ifstream in(VTRL_CHARGES_BIN, std::ios::binary);
        rom.program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(rom.program.empty());
        // The machine is built from `program_image` as well as `program`, so both hold the same
        // bytes.
        rom.program_image = rom.program;
        machine = std::make_unique<Machine>(rom);
    }

    // Address registers in work RAM, data registers clear, supervisor state, all at cycle 1000.
    M68K& Fresh(const Charge& row) {
        M68K& cpu = machine->m68k;
        for (int r = 0; r < 8; ++r) {
            cpu.d[r] = 0;
            // Address registers sit 0x400 bytes apart from 0xFF4000, so A0 is 0xFF4000 and A7 is
            // 0xFF5C00. Memory reached through one register stays clear of the others.
            cpu.a[r] = 0xFF4000 + 0x400 * uint32_t(r);
        }
        cpu.other_sp = 0xFF9000;
        cpu.s = 1;
        cpu.z = row.z;
        // Starting at 1000 lets the charge be read as cycles minus 1000. The limit is the largest
        // uint64 value.
        cpu.cycles = 1000;
        cpu.cycle_limit = ~uint64_t(0);
        return cpu;
    }

    RomSet rom;
    std::unique_ptr<Machine> machine;
};

}  // namespace

TEST_F(Charges, TranslatedAndInterpretedChargesAreTheWorkedOnes) {
    for (const Charge& row : kCharges) {
        // A row whose address has no translated routine fails here, before the CPU is touched.
        TranslatedRoutine routine = BlockTable().Routine(row.address);
        ASSERT_NE(routine, nullptr) << row.what;
        M68K& cpu = Fresh(row);
        cpu.pc = row.address;
        // The translated routine adds its charge to cpu.cycles rather than returning it.
        routine(cpu);
        EXPECT_EQ(cpu.cycles - 1000, row.cycles) << row.what << " translated";
        // Fresh works on the same CPU object `cpu` refers to, undoing the translated run's
        // register and cycle changes before the interpreter runs.
        Fresh(row);
        // The interpreter returns the cycles of the one instruction at the address, which are
        // compared directly with the row.
        EXPECT_EQ(cpu.RunInstructionAt(row.address), row.cycles) << row.what << " interpreted";
    }
}
