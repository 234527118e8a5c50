| Small routines for the routine-shape tests: each test enters one of them at a block with a
| context of its own and checks where control went and what was charged. `start` calls every
| one, so each is the entry of a routine of its own; nothing runs `start` itself.
        .text
        .globl  start
        .long   0x01000000
        .long   start
        .rept   31                      | vectors 2-32
        .long   start
        .endr
        .long   trap_one_handler        | vector 33: TRAP #1
        .rept   30
        .long   start
        .endr

start:
        bsr     far_away
        bsr     beq_short
        bsr     bne_word
        bsr     dbf_d0
        bsr     dbeq_d1
        bsr     rts_only
        bsr     jmp_a0
        bsr     jmp_table
        bsr     jsr_table
        bsr     rte_only
        bsr     trap_one
        bsr     move_sr
        bsr     caller
        bsr     callee
        bsr     grand
        bsr     caller2
        bsr     dropper
        bsr     jsr_tail
        bsr     shared_return
        bsr     counted_loop
        bsr     divider
        bsr     two_divides
        bra     start

far_away:
        rts

beq_short:
        beq.s   far_away
        rts

bne_word:
        bne.w   far_away
        rts

dbf_d0:
        dbf     %d0,far_away
        rts

dbeq_d1:
        dbeq    %d1,far_away
        rts

rts_only:
        rts

jmp_a0:
        jmp     (%a0)

jmp_table:
        jmp     jmp_base(%pc,%d1.w)
jmp_base:
        .word   0

jsr_table:
        jsr     jsr_base(%pc,%d1.l)
        rts
jsr_base:
        .word   0

rte_only:
        rte

trap_one:
        trap    #1
trap_return:
        rts

trap_one_handler:
        rte

move_sr:
        move.w  #0x2700,%sr
move_sr_next:
        rts

caller:
        bsr     callee
caller_return:
        rts

callee:
        rts

grand:
        bsr     caller2
        addq.l  #1,%d5
        rts

caller2:
        bsr     dropper
        addq.l  #1,%d6
        rts

| Drops its return address and returns to its caller's caller.
dropper:
        addq.l  #4,%sp
        rts

| The return point of its call is another routine's entry.
jsr_tail:
        jsr     far_away
shared_return:
        rts

| d3 counts the loop; d4 its passes. The loop head is a block the first block falls into.
counted_loop:
        moveq   #1,%d0
loop_head:
        addq.l  #1,%d4
        dbra    %d3,loop_head
        rts

divider:
        divu    #0,%d0
        moveq   #5,%d7
        rts

two_divides:
        divu    #3,%d0
        divu    #4,%d1
        rts
