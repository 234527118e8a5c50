| MOVE to SR unmasking a pending interrupt. `work` runs masked for longer than the time to the
| next interrupt, which waits; the MOVE to SR that lowers the mask lets it in before the next
| instruction in every run mode (the handler keeps the address it returned to). Every other
| time an ANDI to SR lowers the mask instead.
        .include "frame.inc"

work:
        move.w  #2499,%d2
1:      addq.l  #1,RESULTS
        dbra    %d2,1b
        btst    #0,WORK_COUNT+3
        bne.s   2f
        move.w  #0x2000,%sr
        move.l  IRQ_COUNT,RESULTS+4
        move.w  #0x2700,%sr
        rts
2:      andi.w  #0xF8FF,%sr
        move.l  IRQ_COUNT,RESULTS+8
        ori.w   #0x0700,%sr
        rts
