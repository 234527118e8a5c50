| Shifts, rotates, bit operations, multiplication, decimal arithmetic, TAS, RESET and RTR, and
| the instructions left to the interpreter (division, CHK, TRAPV, the illegal opcode), in long straight runs that
| set flags and read them in many orders: X carried from shifts into ADDX, ROXL and decimal
| chains, Z kept across ADDX and ABCD, V read by SVS and TRAPV, flags overwritten before they
| are read. Operands come from a value stirred anew every frame, and every run ends by storing
| the status register, so that a flag computed wrongly or left out where it is read shows in
| the state. The places that divisions, CHK and TRAPV return to from their exceptions are
| entries (computed_), as is the place RTR jumps to.
        .include "frame.inc"

        .equ    SEED,   RESULTS         | .l the stirred value
        .equ    BYTES,  RESULTS+0x10    | bytes that the memory forms work on
        .equ    OUT,    RESULTS+0x40    | what each run leaves

work:
        move.l  SEED,%d0
        bne.s   1f
        move.l  #0x2545F491,%d0
1:      moveq   #13,%d1                 | xorshift: by register counts and by constants
        move.l  %d0,%d2
        lsl.l   %d1,%d2
        eor.l   %d2,%d0
        moveq   #17,%d1
        move.l  %d0,%d2
        lsr.l   %d1,%d2
        eor.l   %d2,%d0
        move.l  %d0,%d2
        lsl.l   #5,%d2
        eor.l   %d2,%d0
        move.l  %d0,SEED
        lea     OUT,%a0
        lea     BYTES+8,%a1

        | Shifts: X from the last, flags of the earlier ones overwritten unread.
        move.l  %d0,%d3
        move.l  %d0,%d4
        swap    %d4
        move.w  %d0,%d1
        and.w   #63,%d1                 | a count of 0-63
        asl.b   #3,%d3
        svs     %d7
        asr.w   %d1,%d4
        lsl.l   #1,%d3
        roxl.l  #1,%d4
        roxr.w  %d1,%d5
        rol.l   %d1,%d6
        ror.b   #7,%d6
        move.w  %sr,(%a0)+
        lsr.w   #4,%d3
        asl.l   %d1,%d4
        move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.l  %d4,(%a0)+
        move.l  %d5,(%a0)+
        move.l  %d6,(%a0)+
        move.b  %d7,(%a0)+
        move.b  %d0,BYTES
        move.w  %d0,BYTES+2
        lsl.w   BYTES+2
        roxr.w  BYTES+2
        asr.w   BYTES+2
        move.w  %sr,(%a0)+

        | Sums with X, Z kept across ADDX; adds whose flags the next instruction overwrites.
        move.l  %d0,%d3
        not.l   %d3
        move.l  %d0,%d4
        add.l   %d3,%d4
        sub.l   %d0,%d3
        add.l   %d0,%d3
        addx.l  %d4,%d5
        addx.l  %d3,%d6
        move.w  %sr,(%a0)+
        moveq   #0,%d5
        moveq   #0,%d6
        move.w  #4,%ccr                 | Z set, X clear
        addx.l  %d5,%d6
        move.w  %sr,(%a0)+
        cmp.l   %d4,%d3
        scs     %d7
        tst.w   %d7
        shi     (%a0)+
        addq.w  #1,%a0

        | Bit operations: Z read by Scc and a branch; on registers and memory bytes.
        btst    %d0,%d3
        seq     %d7
        bchg    #5,%d4
        bclr    %d1,(%a1)
        bset    #3,1(%a1)
        btst    #6,(%a1)
        beq.s   2f
        bchg    %d1,%d3
2:      move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.l  %d4,(%a0)+
        move.b  %d7,(%a0)+
        addq.w  #1,%a0

        | Products, their flags overwritten or read.
        move.w  %d0,%d3
        mulu.w  %d0,%d3
        move.l  %d0,%d4
        swap    %d4
        muls.w  %d0,%d4
        move.w  %sr,(%a0)+
        mulu.w  #0xFFFF,%d4
        muls.w  (%a1),%d5
        tst.l   %d5
        move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.l  %d4,(%a0)+
        move.l  %d5,(%a0)+

        | Decimal chains: X carried, Z only cleared, V kept.
        move.l  %d0,%d3
        move.l  %d0,%d4
        lsr.l   #8,%d4
        and.l   #0x09090909,%d3
        and.l   #0x09090909,%d4
        move.w  #4,%ccr
        abcd    %d3,%d4
        lsr.l   #8,%d3
        abcd    %d3,%d4
        move.w  %sr,(%a0)+
        sbcd    %d4,%d3
        nbcd    %d5
        move.w  %sr,(%a0)+
        move.b  %d3,BYTES+4
        move.b  %d4,BYTES+5
        lea     BYTES+5,%a2
        lea     BYTES+6,%a3
        abcd    -(%a2),-(%a3)
        sbcd    -(%a2),-(%a3)
        nbcd    (%a3)
        move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.l  %d4,(%a0)+
        move.b  %d5,(%a0)+
        addq.w  #1,%a0

        | TAS, RESET, and RTR to a place of its own.
        move.b  %d0,(%a1)
        tas     (%a1)
        move.w  %sr,(%a0)+
        tas     %d3
        reset
        move.w  %sr,(%a0)+
        pea     computed_after_rtr
        move.w  %d0,-(%sp)
        rtr
computed_after_rtr:
        move.w  %sr,(%a0)+

        | The illegal opcode runs as TAS of an immediate: two words long, no exception.
        .word   0x4AFC, 0x0080
        move.w  %sr,(%a0)+
        .word   0x4AFC
        moveq   #0,%d3                  | 0x7600: its immediate
        move.w  %sr,(%a0)+

        | Left to the interpreter: divisions (by zero now and then), CHK and TRAPV, which may
        | take their exceptions.
        move.l  %d0,%d3
        move.l  %d0,%d4
        lsr.l   #7,%d4
        and.w   #3,%d4                  | 0 a quarter of the time
        divu.w  %d4,%d3
computed_after_divu:
        move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.l  %d0,%d3
        divs.w  %d4,%d3
computed_after_divs:
        move.w  %sr,(%a0)+
        move.l  %d3,(%a0)+
        move.w  %d0,%d3
        and.w   #0x1F,%d3
        sub.w   #4,%d3
        chk.w   #20,%d3
computed_after_chk:
        move.w  %sr,(%a0)+
        move.l  %d0,%d3
        add.w   %d3,%d3
        trapv
computed_after_trapv:
        move.w  %sr,(%a0)+
        rts
