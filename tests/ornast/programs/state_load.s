| A routine entered at one of its blocks that is not its entry after a state load: `work` waits
| for a second interrupt halfway, inside a routine two calls deep, so a state saved between
| frames can hold pc inside `nested` (or `pause`) with both callers' return points on the stack.
        .include "frame.inc"

work:
        addq.l  #1,RESULTS
        bsr     middle
        addq.l  #1,RESULTS+4
        rts

middle:
        move.l  RESULTS,%d0
        bsr     nested
        add.l   %d0,RESULTS+8
        rts

nested:
        addq.l  #1,RESULTS+12
        stop    #0x2000
        move.w  #0x2700,%sr
        addq.l  #1,RESULTS+16
        rts
