| DBcc loops: a DBRA loop far longer than a line's budget, which yields between iterations and
| resumes at its head; a DBEQ that ends on its condition; a DBF whose counter starts at 0 and
| falls straight through with the low word 0xFFFF and the high word kept.
        .include "frame.inc"

work:
        lea     0xFF1000,%a0
        move.w  #2999,%d2
        moveq   #0,%d3
1:      addq.w  #1,(%a0)
        add.l   %d2,%d3
        dbra    %d2,1b
        move.l  %d3,RESULTS
        move.l  %d2,RESULTS+4

        move.w  #50,%d4
        moveq   #0,%d5
2:      addq.w  #1,%d5
        cmp.w   #20,%d5
        dbeq    %d4,2b
        move.w  %d4,RESULTS+8

        move.l  #0x12340000,%d6
        dbra    %d6,3f
3:      move.l  %d6,RESULTS+12
        rts
