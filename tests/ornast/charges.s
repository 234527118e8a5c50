| The worked charges of data movement and arithmetic, one instruction under each label. Every
| "computed_" label is an entry, so each instruction is a routine of its own that charges it and
| leaves for the next. The test points a0-a7 into work RAM and clears the data registers.
        .text
        .globl  start
        .long   0x01000000
        .long   start
start:
        rts
computed_move_l_imm_dn:         move.l  #0x12345678,%d0
computed_move_l_imm_ind:        move.l  #0x12345678,(%a0)
computed_move_w_disp_dn:        move.w  8(%a0),%d1
computed_move_l_disp_dn:        move.l  8(%a0),%d1
computed_move_w_pcidx_dn:       move.w  computed_move_w_pcidx_dn(%pc,%d2.w),%d1
computed_move_b_idx_dn:         move.b  4(%a0,%d2.w),%d1
computed_move_b_dn_disp:        move.b  %d1,8(%a0)
computed_move_l_an_disp:        move.l  %a1,8(%a0)
computed_movea_l_disp_an:       movea.l 8(%a0),%a2
computed_movea_l_ind_an:        movea.l (%a0),%a1
computed_move_w_ind_pre:        move.w  (%a0),-(%a1)
computed_move_w_dn_pre:         move.w  %d0,-(%a7)
computed_move_l_an_pre:         move.l  %a0,-(%a7)
computed_move_l_pre_pre:        move.l  -(%a0),-(%a1)
computed_tst_b_disp:            tst.b   8(%a0)
computed_add_l_dn_dn:           add.l   %d1,%d0
computed_add_l_imm_dn:          .word   0xD0BC, 0x0001, 0x0000  | add.l #$10000,d0 (the assembler would make it addi)
computed_add_l_disp_dn:         add.l   8(%a0),%d1
computed_add_l_dn_disp:         add.l   %d1,8(%a0)
computed_add_l_dn_ind:          add.l   %d0,(%a0)
computed_or_l_dn_dn:            or.l    %d1,%d0
computed_eor_b_dn_dn:           eor.b   %d0,%d1
computed_eor_l_dn_dn:           eor.l   %d0,%d1
computed_andi_l_dn:             andi.l  #0xFF00FF,%d3
computed_adda_w_idx_an:         adda.w  4(%a0,%d2.w),%a2
computed_adda_w_disp_an:        adda.w  8(%a0),%a2
computed_adda_l_imm_an:         adda.l  #0x100,%a2
computed_addq_b_ind:            addq.b  #1,(%a4)
computed_addq_b_disp:           addq.b  #1,8(%a4)
computed_subq_b_ind:            subq.b  #1,(%a4)
computed_subx_w_dn_dn:          subx.w  %d1,%d0
computed_addx_w_dn_dn:          addx.w  %d1,%d0
computed_cmpa_w_dn_an:          cmpa.w  %d1,%a3
computed_cmpm_l:                cmpm.l  (%a0)+,(%a1)+
computed_clr_l_dn:              clr.l   %d5
computed_neg_l_ind:             neg.l   (%a0)
computed_lea_idx:               lea     4(%a0,%d2.w),%a3
computed_pea_absl:              pea     0x00FF1234
computed_exg:                   exg     %d0,%a0
computed_swap:                  swap    %d3
computed_link:                  link    %a6,#-8
computed_unlk:                  unlk    %a6
computed_move_to_usp:           move.l  %a1,%usp
computed_sne_dn:                sne     %d4
computed_andi_ccr:              andi.b  #0xEF,%ccr
computed_ori_sr:                ori.w   #0x0700,%sr
computed_move_imm_sr:           move.w  #0x2700,%sr
computed_movem_l_pcdisp:        movem.l computed_movem_l_pcdisp(%pc),%d0-%d7
computed_movem_l_to_ind:        movem.l %d0-%d7,(%a0)
computed_movem_l_ind:           movem.l (%a0),%d2-%d7
computed_movem_l_pop15:         movem.l (%a7)+,%d0-%d7/%a0-%a6
computed_movem_l_push4:         movem.l %d0-%d3,-(%a1)
computed_movem_l_post3:         movem.l (%a0)+,%d0-%d2
computed_movem_w_push8:         movem.w %d0-%d7,-(%a7)
computed_movem_l_post4:         movem.l (%a1)+,%d0-%d3
computed_movem_w_idx:           movem.w 4(%a0,%d2.w),%d0-%d1
computed_end:                   rts
