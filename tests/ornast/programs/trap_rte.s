| TRAP and RTE with a change of state: `work` drops to the user state (its own stack), calls a
| routine there, and traps; the first trap's handler returns to the user state (RTE exchanges
| the stack pointers back), the second one's returns in the supervisor state.
        .equ    OWN_TRAPS,1
        .include "frame.inc"

        .equ    USER_STACK, 0xFF8000

work:
        lea     USER_STACK,%a0
        move.l  %a0,%usp
        move.w  #0x0700,%sr             | user state, still masked
        moveq   #3,%d0
        bsr     double                  | on the user stack
        moveq   #1,%d7
        trap    #1                      | back in the user state
        move.l  %d0,RESULTS
        move.l  %sp,RESULTS+4
        moveq   #2,%d7
        trap    #2                      | back in the supervisor state
        move.l  %d0,RESULTS+8
        move.l  %usp,%a1
        move.l  %a1,RESULTS+12
        move.w  %sr,RESULTS+16
        rts

double:
        add.l   %d0,%d0
        rts

| d7 = 2 returns in the supervisor state.
trap_handler:
        add.l   %d0,%d0
        cmp.w   #2,%d7
        bne.s   1f
        ori.w   #0x2000,(%sp)
1:      move.l  %sp,RESULTS+20
        rte
