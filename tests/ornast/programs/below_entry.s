| Code below a routine's entry: `count_up` ends its loop with a branch back to a tail placed
| before it, which no other code reaches, so the routine holds code below its entry.
        .include "frame.inc"

work:
        moveq   #0,%d4
        bsr     count_up
        move.l  %d4,RESULTS
        rts

below_tail:
        addq.l  #1,%d4
        rts

count_up:
        move.w  #10,%d3
1:      addq.l  #2,%d4
        subq.w  #1,%d3
        bne.s   1b
        bra.s   below_tail
