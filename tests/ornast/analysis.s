| Cases for the analysis stage: which routines form, what they hold and where blocks start.
| `start` calls the subroutines, so each is the entry of a routine of the first group.
        .text
        .globl  start
        .long   0x01000000
        .long   start
        .rept   62                      | every other vector: the handler
        .long   handler
        .endr

start:
        bsr     hooked_sub
        bsr     branch_to_handler
        bsr     outer
        bsr     inner_call
        bsr     merge
        bra     start

| The test names `hooked` a hook: the stream stops before it and leaves there.
hooked_sub:
        moveq   #1,%d0
hooked:
        moveq   #2,%d1
        rts

| The handler, an entry of a later group, is reached by this routine's branch first: it becomes
| one of this routine's blocks instead of a routine of its own.
branch_to_handler:
        tst.w   %d0
        beq.s   handler
        rts
handler:
        rte

| `outer` begins with a MOVE whose immediate word is a MOVEQ; the test names `inside` a
| recorded entry. Its routine holds the MOVEQ and leaves into outer's next instruction, which
| becomes a block of outer although only outer's own instructions fall into it.
outer:
        .word   0x343C
inside:
        moveq   #3,%d0
outer_next:
        rts
        .set    computed_inside, inside  | the entries file of its translation names it too

| The call's return point is the next routine's entry, so the stream stops after the call.
inner_call:
        bsr     outer
| Two instructions of one routine fall into `merged`: the MOVE whose immediate is at `mid`
| and the MOVEQ that a branch finds there.
merge:
        tst.w   %d0
        beq.s   mid
        .word   0x323C
mid:
        moveq   #5,%d2
merged:
        rts
