| Jump tables: JSR through (d8,PC,Xn) with a table of word offsets, and JMP through one. The
| places the tables lead to follow the data, so no instruction stream reaches them: a first
| translation has no block there, and a recording run reports them.
        .include "frame.inc"

work:
        move.l  WORK_COUNT,%d0
        and.w   #3,%d0
        add.w   %d0,%d0
        move.w  calls(%pc,%d0.w),%d1
        jsr     calls(%pc,%d1.w)
        move.w  jumps(%pc,%d0.w),%d1
        jmp     jumps(%pc,%d1.w)

calls:
        .word   computed_call0-calls, computed_call1-calls, computed_call2-calls, computed_call3-calls
jumps:
        .word   computed_jump0-jumps, computed_jump1-jumps, computed_jump2-jumps, computed_jump0-jumps

computed_call0:
        addq.l  #1,RESULTS
        rts
computed_call1:
        addq.l  #2,RESULTS
        rts
computed_call2:
        addq.l  #3,RESULTS
        rts
computed_call3:
        addq.l  #4,RESULTS
        rts

computed_jump0:
        addq.l  #1,RESULTS+4
        rts
computed_jump1:
        addq.l  #2,RESULTS+4
        rts
computed_jump2:
        add.l   %d0,RESULTS+4
        rts
