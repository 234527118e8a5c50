| A computed entry into another routine's block: `outer` begins with a MOVE whose immediate
| word is itself a MOVEQ. Entered at that word, the code runs MOVEQ and then the rest of
| `outer`: its routine's block overlaps outer's, and it leaves into outer's next instruction.
        .include "frame.inc"

work:
        bsr     outer
        lea     computed_inside,%a0
        jsr     (%a0)
        move.l  %d5,RESULTS
        move.l  %d2,RESULTS+4
        rts

outer:
        .word   0x343C                  | move.w #imm,%d2; the immediate is the next word
computed_inside:
        moveq   #3,%d0
        addq.l  #1,%d6
        add.l   %d0,%d5
        rts
