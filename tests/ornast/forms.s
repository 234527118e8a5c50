| Instruction forms of every opcode line with the addressing modes they take, for checking the
| decoder's instruction lengths against the assembler's own disassembly.
        .text
        .globl  start
start:
        ori.b   #0x12,%d0
        ori.w   #0x1234,(%a0)
        ori.l   #0x12345678,(%a1)+
        andi.b  #1,-(%a2)
        andi.w  #1,8(%a3)
        andi.l  #1,8(%a4,%d5.w)
        subi.w  #3,(0x1234).w
        addi.l  #3,(0x123456).l
        eori.b  #0xFF,%d7
        cmpi.w  #5,(%a7)
        ori.b   #0x10,%ccr
        andi.w  #0xF8FF,%sr
        eori.w  #0x0700,%sr
        btst    #3,%d0
        bchg    #3,(%a0)
        bclr    %d1,8(%a0)
        bset    %d2,(0x1234).w
        btst    %d3,there(%pc)
        movep.w 4(%a0),%d1
        movep.l %d1,8(%a1)
        move.b  %d0,%d1
        move.w  (%a0)+,-(%a1)
        move.l  #0x12345678,(0x00FF1234).l
        move.w  4(%a0,%d1.l),6(%a1,%a2.w)
        move.w  there(%pc),%d0
        move.l  1f(%pc,%d0.w),%d1
1:      move.b  #0x7F,(%a0)
        movea.w %d0,%a1
        movea.l #0x12345678,%a2
        move.w  %sr,%d0
        move.w  %d0,%ccr
        move.w  #0x2700,%sr
        move.w  (%a0),%sr
        move.l  %a0,%usp
        move.l  %usp,%a1
        negx.b  %d0
        clr.w   (%a0)+
        neg.l   4(%a1)
        not.b   (0x1234).w
        nbcd    %d0
        swap    %d3
        pea     (%a0)
        pea     there(%pc)
        ext.w   %d1
        ext.l   %d2
        movem.l %d0-%d7/%a0-%a6,-(%sp)
        movem.l (%sp)+,%d0-%d7/%a0-%a6
        movem.w %d0/%a1,(0x1234).w
        movem.w there(%pc),%d0-%d1
        tst.l   (%a0)
        tas     (%a0)
        chk.w   #100,%d0
        lea     there(%pc),%a0
        lea     4(%a0,%d0.w),%a1
        trap    #15
        link    %a6,#-8
        unlk    %a6
        reset
        nop
        stop    #0x2000
        rte
        rts
        trapv
        rtr
        jsr     (%a0)
        jsr     4(%a0)
        jsr     1f(%pc,%d0.w)
1:      jsr     (0x123456).l
        jmp     (0x1234).w
        jmp     there(%pc)
        addq.w  #1,%d0
        subq.l  #8,(%a0)
        addq.l  #2,%a0
        st      %d0
        sne     (%a0)
        dbf     %d0,there
        dble    %d1,start
2:      bra.s   1f
        bra.w   there
1:      bsr.w   there
        beq.s   2b
        bgt.w   start
        moveq   #-1,%d0
        divu.w  #3,%d0
        divs.w  (%a0),%d1
        sbcd    %d0,%d1
        sbcd    -(%a0),-(%a1)
        or.w    (%a0),%d0
        or.l    %d0,(%a0)
        sub.b   %d1,%d2
        suba.w  %d0,%a0
        suba.l  #0x10000,%a1
        subx.l  %d0,%d1
        subx.w  -(%a0),-(%a1)
        cmp.l   #0x12345678,%d0
        cmpa.w  (%a0),%a1
        cmpm.b  (%a0)+,(%a1)+
        eor.w   %d0,(%a0)
        mulu.w  #3,%d0
        muls.w  %d1,%d2
        abcd    %d0,%d1
        exg     %d0,%d1
        exg     %a0,%a1
        exg     %d0,%a1
        and.l   #0xFF00FF00,%d0
        add.w   %d0,(%a0)+
        adda.l  there(%pc),%a0
        addx.b  %d0,%d1
        asl.w   #1,%d0
        asr.l   %d1,%d2
        lsl.b   #8,%d3
        lsr.w   (%a0)
        roxl.l  #2,%d0
        roxr.w  4(%a0)
        rol.w   %d0,%d1
        ror.w   (0x1234).w
there:
        nop
        .word   0xA123                  | line 1010
