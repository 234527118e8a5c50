| Recursion deeper than the 64 native calls translated code may nest: the deeper calls become
| exits, and their returns come back through the run loop. Two recursions: one routine calling
| itself with BSR, and two routines calling each other with JSR abs.L and BSR.
        .include "frame.inc"

work:
        moveq   #0,%d0
        move.w  #100,%d1
        bsr     sum_down                | d0 = 100 + 99 + ... + 1
        move.l  %d0,RESULTS
        moveq   #0,%d2
        move.w  #81,%d3
        jsr     ping                    | 81 calls deep, alternating
        move.l  %d2,RESULTS+4
        move.l  %sp,RESULTS+8
        rts

sum_down:
        tst.w   %d1
        beq.s   1f
        add.w   %d1,%d0
        subq.w  #1,%d1
        bsr     sum_down
1:      rts

ping:
        addq.l  #1,%d2
        subq.w  #1,%d3
        beq.s   1f
        bsr     pong
1:      rts

pong:
        add.l   %d2,%d2
        subq.w  #1,%d3
        beq.s   1f
        jsr     ping
1:      rts
