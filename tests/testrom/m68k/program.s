| Test program for the board's 68000: boots, counts frames and raster interrupts in work RAM,
| reads the inputs, keeps a word in the EEPROM, draws a scene on all three tile layers and the
| sprites, and feeds the sound CPU commands through the shared RAM mailbox.
| The work RAM addresses below are listed in tests/testrom/README.md; keep both in step.

| Work RAM
        .equ FRAME_COUNT,   0xFF0000    | .l vertical blanks taken (level 2 or 6)
        .equ RASTER_COUNT,  0xFF0004    | .l raster interrupts taken (level 4 or 6)
        .equ BOTH_COUNT,    0xFF0008    | .l level-6 interrupts (both sources at once)
        .equ OTHER_COUNT,   0xFF000C    | .l exceptions that reached the default handler
        .equ LOOP_COUNT,    0xFF0010    | .l frames the main loop has worked through
        .equ BOOT_MARK,     0xFF0014    | .l "VTRL" once start-up is done
        .equ INPUT0,        0xFF0018    | .w input word 0 as read this frame
        .equ INPUT1,        0xFF001A    | .w input word 1
        .equ SYSTEM_WORD,   0xFF001C    | .w system word
        .equ RASTER_READ,   0xFF001E    | .w raster readback, read in the raster handler
        .equ PLAYER_X,      0xFF0020    | .w marker sprite, steered by player 1
        .equ PLAYER_Y,      0xFF0022    | .w
        .equ EE_BEFORE,     0xFF0024    | .w EEPROM word 0 as read at start-up
        .equ EE_WRITTEN,    0xFF0026    | .w the value written back (before + 1)
        .equ EE_READBACK,   0xFF0028    | .w word 0 read again after the write
        .equ EE_STATUS,     0xFF002A    | .w 1 read-back matches, 2 it does not
        .equ SOUND_SENT,    0xFF002C    | .l sound commands posted
        .equ SOUND_BUSY,    0xFF0030    | .l posts skipped: mailbox not yet taken
        .equ Z80_TICKS,     0xFF0034    | .w the sound CPU's timer ticks, as it reports them
        .equ Z80_TAKEN,     0xFF0036    | .b commands the sound CPU has taken
        .equ Z80_BANK_ID,   0xFF0037    | .b marker byte the sound CPU read through its bank window
        .equ PRODUCT,       0xFF0038    | .l 0x1234 x 0x5678 from the multiplier registers
        .equ VBLANK_FLAG,   0xFF003C    | .b set by the vertical blank, cleared by the main loop

        .equ BOOT_MAGIC,    0x5654524C

| Board
        .equ OUTPUTS,       0x400000    | output registers
        .equ SHARED,        0x618001    | shared RAM byte k at SHARED + 2k
        .equ OBJ,           0x700000    | object RAM, selected bank
        .equ VA,            0x800100    | video register block A
        .equ VB,            0x800140    | video register block B
        .equ IN0,           0x804000
        .equ IN1,           0x804010
        .equ INSYS,         0x804020    | bit 0: EEPROM data out
        .equ EE_PORT,       0x804040    | even byte: EEPROM chip select, clock, data in
        .equ SOUND_RUN,     0x804041    | odd byte: bit 3 runs the sound CPU
        .equ MAP1,          0x900000    | layer 1 tilemap (8 x 8 tiles)
        .equ MAP2,          0x904000    | layer 2 tilemap (16 x 16)
        .equ MAP3,          0x908000    | layer 3 tilemap (32 x 32)
        .equ ROWSCROLL,     0x910000    | layer 2 row-scroll table
        .equ PALETTE,       0x914000    | six palette pages

        .equ EE_CS,         0x40
        .equ EE_CLK,        0x20
        .equ EE_DI,         0x10

| Mailbox bytes, in the sound CPU's shared RAM
        .equ MB_TAKEN,      15          | 0xFF once the sound CPU has taken the command
        .equ MB_STATUS,     0x10        | ticks low, ticks high, commands taken, bank marker
        .equ MB_LOOK,       0xFFD       | 0x88: the sound side looks at the command slot
        .equ MB_STEREO,     0xFFE       | 1: pan positions are used
        .equ MB_READY,      0xFFF       | the sound side writes 0x77 when it starts, answered with 0xFF
        .equ SOUND_COMMANDS, 8          | entries in sound_commands, a power of two

        .text
| Exception vectors
        .long   0x01000000              | initial stack: top of work RAM
        .long   start
        .rept   22                      | vectors 2-23
        .long   default_handler
        .endr
        .long   default_handler         | spurious interrupt
        .long   default_handler         | level 1
        .long   vblank_handler          | level 2: vertical blank
        .long   default_handler         | level 3
        .long   raster_handler          | level 4: raster
        .long   default_handler         | level 5
        .long   both_handler            | level 6: vertical blank and raster together
        .long   default_handler         | level 7
        .rept   32                      | traps and the rest
        .long   default_handler
        .endr

        .globl  start
| Start-up work is cut into pieces shorter than a frame, with a stopped wait for the next
| vertical blank between them (boot_wait): every way of running the program then stops at
| the same places, and the picture stays blank until the scene is complete. Work RAM needs
| no clearing: the board clears it at reset.
start:
        move.w  #0x2700,%sr
        move.w  #184,PLAYER_X
        move.w  #120,PLAYER_Y
        bsr     check_multiplier
        bsr     video_setup
        bsr     eeprom_test
        bsr     sound_start
        bsr     raster_setup
        move.l  #BOOT_MAGIC,BOOT_MARK
        move.w  #0x2000,%sr

| Waits with STOP, so the interrupts arrive while the processor is stopped: every way
| of running the program then takes them at the same instruction.
main_loop:
        stop    #0x2000
        tst.b   VBLANK_FLAG
        beq.s   main_loop
        move.b  #0,VBLANK_FLAG
        bsr     read_inputs
        bsr     move_player
        bsr     update_sprites
        bsr     update_text
        bsr     sound_tick
        addq.l  #1,LOOP_COUNT
        bra.s   main_loop

| ---------------------------------------------------------------- interrupts

vblank_handler:
        cmp.l   #BOOT_MAGIC,BOOT_MARK
        beq.s   1f
        move.b  #0xFF,VBLANK_FLAG       | still starting up
        rte
1:      movem.l %d0-%d1,-(%sp)
        bsr     vblank_work
        movem.l (%sp)+,%d0-%d1
        rte

raster_handler:
        movem.l %d0-%d1,-(%sp)
        bsr     raster_work
        movem.l (%sp)+,%d0-%d1
        rte

both_handler:
        movem.l %d0-%d1,-(%sp)
        addq.l  #1,BOTH_COUNT
        bsr     raster_work
        bsr     vblank_work
        movem.l (%sp)+,%d0-%d1
        rte

default_handler:
        addq.l  #1,OTHER_COUNT
        rte

| Frame count, the main loop's go, and layer 3's scroll for the top of the next frame.
vblank_work:
        addq.l  #1,FRAME_COUNT
        move.b  #0xFF,VBLANK_FLAG
        move.l  FRAME_COUNT,%d0
        move.w  %d0,%d1
        add.w   #0xFFC0,%d1
        move.w  %d1,VA+20               | layer 3 scroll X
        add.w   %d0,%d0
        and.w   #0x3FF,%d0
        move.w  %d0,VA+32               | row-scroll start: the wave on layer 2 moves
        rts

| Below the raster line layer 3 scrolls the other way.
raster_work:
        addq.l  #1,RASTER_COUNT
        move.w  VB+14,RASTER_READ
        move.l  FRAME_COUNT,%d0
        neg.w   %d0
        add.w   #0xFFC0,%d0
        move.w  %d0,VA+20
        rts

| ---------------------------------------------------------------- start-up

check_multiplier:
        move.w  #0x1234,VB+0
        move.w  #0x5678,VB+2
        move.w  VB+6,%d0
        swap    %d0
        move.w  VB+4,%d0
        move.l  %d0,PRODUCT
        rts

| Raster interrupt on line 112, 0x40 x 4 cycles into the line; counter 2 stays off.
raster_setup:
        move.w  #0x0080,VB+14
        move.w  #112,VB+16
        move.w  #0x01FF,VB+18
        rts

video_setup:
        move.w  #0x9000,VA+2            | tilemap bases of layers 1, 2, 3
        move.w  #0x9040,VA+4
        move.w  #0x9080,VA+6
        move.w  #0x9100,VA+8            | row-scroll table
        move.w  #0xFFC0,%d0             | map column 0 at picture pixel 0
        move.w  #0xFFF0,%d1             | map row 0 at picture line 0
        move.w  %d0,VA+12
        move.w  %d1,VA+14
        move.w  %d0,VA+16
        move.w  %d1,VA+18
        move.w  %d0,VA+20
        move.w  %d1,VA+22
        move.w  #0,VA+32                | row-scroll start
        move.w  #0x000D,VA+34           | row scroll on layer 2; layers 2 and 3 shown
        move.w  #0x1110,OUTPUTS+4       | layer priorities 1: sprites of priority 7 in front
        move.w  #0,OUTPUTS+8            | sprite offsets
        move.w  #0,OUTPUTS+10
        move.w  #0,OBJ                  | empty sprite list until the first frame
        move.w  #0x8000,OBJ+2
        bsr     fill_layer1
        bsr     boot_wait
        bsr     fill_layer2
        bsr     boot_wait
        bsr     fill_layer3
        bsr     boot_wait
        bsr     fill_rowscroll
        bsr     fill_palette
        bsr     boot_wait
        bsr     draw_labels
        bsr     boot_wait
        move.w  #0x003F,VB+48           | all six palette pages
        move.w  #0x9140,VA+10           | palette base: builds the palette
        move.w  #0x06CE,VB+38           | order 3, 2, 1 (front), sprites; layers 1-3 on
        rts

| Waits, stopped, for the next vertical blank (start-up only: the handler just flags it).
boot_wait:
1:      stop    #0x2000
        tst.b   VBLANK_FLAG
        beq.s   1b
        move.b  #0,VBLANK_FLAG
        rts

| Every 1024 cells of a long fill (d0 counting up), a wait for the next vertical blank.
        .macro  fill_pause
        move.w  %d0,%d7
        and.w   #1023,%d7
        bne.s   9f
        bsr     boot_wait
9:
        .endm

| Layer 1: blank (code 0) but for a dark panel (spaces) behind the text, rows 0-9, columns 1-30.
fill_layer1:
        lea     MAP1,%a0
        move.w  #4095,%d0
1:      move.w  #0,(%a0)+
        move.w  #0,(%a0)+
        dbra    %d0,1b
        moveq   #0,%d0
2:      moveq   #1,%d1
3:      bsr     cell_address
        move.w  #0x20,(%a1)
        addq.w  #1,%d1
        cmp.w   #31,%d1
        bne.s   3b
        addq.w  #1,%d0
        cmp.w   #10,%d0
        bne.s   2b
        rts

| Layer 2: a band of striped and checked tiles on map rows 8-11, transparent elsewhere.
| Cell index i: bits 0-3 row, 4-9 column, 10-11 row bits 4-5.
fill_layer2:
        lea     MAP2,%a0
        moveq   #0,%d0
1:      move.w  %d0,%d1
        and.w   #15,%d1
        move.w  %d0,%d2
        lsr.w   #6,%d2
        and.w   #0x30,%d2
        or.w    %d2,%d1                 | row
        move.w  %d0,%d2
        lsr.w   #4,%d2
        and.w   #63,%d2                 | column
        cmp.w   #8,%d1
        blt.s   2f
        cmp.w   #11,%d1
        bgt.s   2f
        and.w   #7,%d2
        move.w  %d2,%d3
        add.w   #0x100,%d3
        move.w  %d3,(%a0)+
        and.w   #3,%d1
        addq.w  #4,%d1
        move.w  %d1,(%a0)+
        bra.s   3f
2:      move.w  #0x10F,(%a0)+
        move.w  #0,(%a0)+
3:      addq.w  #1,%d0
        fill_pause
        cmp.w   #4096,%d0
        bne.s   1b
        rts

| Layer 3: the background, four big patterns in turn.
| Cell index i: bits 0-2 row, 3-8 column, 9-11 row bits 3-5.
fill_layer3:
        lea     MAP3,%a0
        moveq   #0,%d0
1:      move.w  %d0,%d1
        and.w   #7,%d1
        move.w  %d0,%d2
        lsr.w   #6,%d2
        and.w   #0x38,%d2
        or.w    %d2,%d1                 | row
        move.w  %d0,%d2
        lsr.w   #3,%d2
        and.w   #63,%d2                 | column
        add.w   %d1,%d2
        and.w   #3,%d2
        add.w   #0x50,%d2
        move.w  %d2,(%a0)+
        lsr.w   #1,%d1
        and.w   #3,%d1
        addq.w  #8,%d1
        move.w  %d1,(%a0)+
        addq.w  #1,%d0
        fill_pause
        cmp.w   #4096,%d0
        bne.s   1b
        rts

| Row scroll: a triangle wave of 0 to 30 pixels over 32 lines.
fill_rowscroll:
        lea     ROWSCROLL,%a0
        moveq   #0,%d0
1:      move.w  %d0,%d1
        and.w   #31,%d1
        cmp.w   #16,%d1
        blt.s   2f
        neg.w   %d1
        add.w   #31,%d1
2:      add.w   %d1,%d1
        move.w  %d1,(%a0)+
        addq.w  #1,%d0
        cmp.w   #1024,%d0
        bne.s   1b
        rts

| Six pages of 32 palettes: pen 0 black, pen n of palette p the base colour (p + n) mod 16,
| at brightness 4 in page 3.
fill_palette:
        lea     PALETTE,%a0
        lea     base_colours,%a1
        moveq   #0,%d0
1:      move.w  %d0,%d1
        and.w   #15,%d1
        bne.s   2f
        move.w  #0xF000,(%a0)+
        bra.s   3f
2:      move.w  %d0,%d2
        lsr.w   #4,%d2
        add.w   %d2,%d1
        and.w   #15,%d1
        add.w   %d1,%d1
        move.w  (%a1,%d1.w),%d1
        cmp.w   #0x600,%d0
        blt.s   4f
        cmp.w   #0x800,%d0
        bge.s   4f
        and.w   #0x0FFF,%d1             | layer 3's page dimmed: a calm background
        or.w    #0x4000,%d1
4:      move.w  %d1,(%a0)+
3:      addq.w  #1,%d0
        fill_pause
        cmp.w   #3072,%d0
        bne.s   1b
        move.w  #0xF224,PALETTE+0x17FE  | entry 0xBFF: the background
        rts

draw_labels:
        moveq   #5,%d2
        lea     text_title,%a0
        moveq   #1,%d0
        moveq   #2,%d1
        bsr     put_text
        lea     text_labels,%a0
        moveq   #3,%d0
1:      moveq   #2,%d1
        bsr     put_text
        addq.w  #1,%d0
        tst.b   (%a0)
        bne.s   1b
        rts

| ---------------------------------------------------------------- EEPROM (93C46, 16-bit words)

| Reads word 0, writes it back plus one, reads it again.
eeprom_test:
        moveq   #0,%d3
        bsr     ee_read
        move.w  %d1,EE_BEFORE
        move.w  %d1,%d4
        addq.w  #1,%d4
        move.w  %d4,EE_WRITTEN
        bsr     ee_write
        bsr     ee_read
        move.w  %d1,EE_READBACK
        moveq   #1,%d0
        cmp.w   %d4,%d1
        beq.s   1f
        moveq   #2,%d0
1:      move.w  %d0,EE_STATUS
        rts

| d1 = word at address d3.
ee_read:
        move.w  #0x180,%d1              | start bit, READ, address
        or.b    %d3,%d1
        moveq   #9,%d2
        bsr     ee_send
        bsr     ee_receive
        bra     ee_deselect

| Word d4 to address d3: EWEN, WRITE, wait for ready, EWDS.
ee_write:
        move.w  #0x130,%d1
        moveq   #9,%d2
        bsr     ee_send
        bsr     ee_deselect
        move.w  #0x140,%d1
        or.b    %d3,%d1
        moveq   #9,%d2
        bsr     ee_send
        move.w  %d4,%d1
        moveq   #16,%d2
        bsr     ee_send
        bsr     ee_deselect
        bsr     ee_wait_ready
        move.w  #0x100,%d1
        moveq   #9,%d2
        bsr     ee_send
        bra     ee_deselect

| Sends the low d2 bits of d1, most significant first, each on a rising clock edge.
ee_send:
        subq.w  #1,%d2
1:      moveq   #EE_CS,%d0
        btst    %d2,%d1
        beq.s   2f
        or.b    #EE_DI,%d0
2:      move.b  %d0,EE_PORT
        or.b    #EE_CLK,%d0
        move.b  %d0,EE_PORT
        dbra    %d2,1b
        rts

| d1 = 16 bits from data out, one per rising clock edge.
ee_receive:
        moveq   #0,%d1
        moveq   #15,%d2
1:      move.b  #EE_CS,EE_PORT
        move.b  #EE_CS+EE_CLK,EE_PORT
        move.w  INSYS,%d0
        lsr.w   #1,%d0
        roxl.w  #1,%d1
        dbra    %d2,1b
        rts

ee_deselect:
        move.b  #0,EE_PORT
        rts

| Selected, data out high means the write is done; give up after a while.
ee_wait_ready:
        move.b  #EE_CS,EE_PORT
        move.w  #999,%d2
1:      btst    #0,INSYS+1
        dbne    %d2,1b
        bra     ee_deselect

| ---------------------------------------------------------------- sound

sound_start:
        move.b  #0xFF,SHARED+2*MB_TAKEN | mailbox empty before the sound CPU looks
        move.b  #0x88,SHARED+2*MB_LOOK
        move.b  #1,SHARED+2*MB_STEREO
        move.b  #0x08,SOUND_RUN
        rts

| Answers the sound side's start mark; every 64 frames posts the next command of sound_commands.
sound_tick:
        move.b  SHARED+2*(MB_STATUS+1),%d0
        lsl.w   #8,%d0
        move.b  SHARED+2*MB_STATUS,%d0
        move.w  %d0,Z80_TICKS
        move.b  SHARED+2*(MB_STATUS+2),Z80_TAKEN
        move.b  SHARED+2*(MB_STATUS+3),Z80_BANK_ID
        cmp.b   #0x77,SHARED+2*MB_READY
        bne.s   0f
        move.b  #0xFF,SHARED+2*MB_READY
0:      move.l  LOOP_COUNT,%d0
        and.w   #63,%d0
        cmp.w   #32,%d0
        bne.s   9f
        cmp.b   #0xFF,SHARED+2*MB_TAKEN
        beq.s   1f
        addq.l  #1,SOUND_BUSY
        bra.s   9f
1:      move.l  SOUND_SENT,%d1
        and.w   #SOUND_COMMANDS-1,%d1
        lsl.w   #4,%d1
        lea     sound_commands,%a1
        adda.w  %d1,%a1
        lea     SHARED,%a0
        moveq   #14,%d0                 | bytes 0-14
2:      move.b  (%a1)+,(%a0)
        addq.l  #2,%a0
        dbra    %d0,2b
        move.b  #0,(%a0)                | byte 15: posted, written last
        addq.l  #1,SOUND_SENT
9:      rts

| ---------------------------------------------------------------- per frame

read_inputs:
        move.w  IN0,INPUT0
        move.w  IN1,INPUT1
        move.w  INSYS,SYSTEM_WORD
        rts

| Player 1's directions (0 while pressed): right, left, down, up in bits 0-3.
move_player:
        move.w  INPUT0,%d0
        btst    #0,%d0
        bne.s   1f
        addq.w  #1,PLAYER_X
1:      btst    #1,%d0
        bne.s   2f
        subq.w  #1,PLAYER_X
2:      btst    #2,%d0
        bne.s   3f
        addq.w  #1,PLAYER_Y
3:      btst    #3,%d0
        bne.s   4f
        subq.w  #1,PLAYER_Y
4:      and.w   #0x1FF,PLAYER_X
        and.w   #0x0FF,PLAYER_Y
        rts

update_sprites:
        lea     OBJ,%a0
        move.l  FRAME_COUNT,%d7
        move.w  PLAYER_X,%d0            | 0: a big "1" for player 1
        or.w    #0xE000,%d0
        move.w  %d0,(%a0)+
        move.w  PLAYER_Y,(%a0)+
        move.w  #2,(%a0)+
        move.w  #1,(%a0)+
        moveq   #3,%d1                  | 1-4: the frame count's low hex digits, sliding
        moveq   #0,%d2
1:      move.w  %d7,%d0
        add.w   %d0,%d0
        add.w   %d2,%d0
        and.w   #0x1FF,%d0
        or.w    #0xE000,%d0
        move.w  %d0,(%a0)+
        move.w  #176,(%a0)+
        move.w  %d1,%d3
        lsl.w   #2,%d3
        move.w  %d7,%d0
        lsr.w   %d3,%d0
        and.w   #15,%d0
        addq.w  #1,%d0
        move.w  %d0,(%a0)+
        move.w  %d1,%d0
        addq.w  #2,%d0
        move.w  %d0,(%a0)+
        add.w   #18,%d2
        dbra    %d1,1b
        move.w  %d7,%d0                 | 5: a 2 x 2 ball
        and.w   #127,%d0
        add.w   #200,%d0
        or.w    #0xE000,%d0
        move.w  %d0,(%a0)+
        move.w  %d7,%d0
        lsr.w   #1,%d0
        and.w   #31,%d0
        add.w   #40,%d0
        move.w  %d0,(%a0)+
        move.w  #0x20,(%a0)+
        move.w  #0x1106,(%a0)+
        move.w  #0xE000+300,(%a0)+      | 6: an arrow, flipped in turn
        move.w  #100,(%a0)+
        move.w  #0x40,(%a0)+
        move.w  %d7,%d0
        lsr.w   #1,%d0
        and.w   #0x60,%d0
        or.w    #7,%d0
        move.w  %d0,(%a0)+
        move.w  #0,(%a0)+               | end of list
        move.w  #0x8000,(%a0)+
        rts

update_text:
        moveq   #2,%d2
        moveq   #10,%d1
        lea     count_rows,%a2
1:      move.w  (%a2)+,%d0              | row, work RAM long
        beq.s   2f
        move.l  (%a2)+,%a3
        move.l  (%a3),%d5
        moveq   #8,%d6
        bsr     put_hex
        bra.s   1b
2:      lea     text_rows,%a2
        lea     text_rows,%a2
3:      move.w  (%a2)+,%d0              | row, column, digits, work RAM word
        beq.s   4f
        move.w  (%a2)+,%d1
        move.w  (%a2)+,%d6
        move.l  (%a2)+,%a3
        move.w  (%a3),%d5
        bsr     put_hex
        bra.s   3b
4:      rts

| put_text: a0 = zero-ended text (left after its end), d0 = row, d1 = column, d2 = palette.
put_text:
        bsr     cell_address
1:      moveq   #0,%d3
        move.b  (%a0)+,%d3
        beq.s   2f
        move.w  %d3,(%a1)+
        move.w  %d2,(%a1)
        lea     126(%a1),%a1
        bra.s   1b
2:      rts

| put_hex: the low d6 hex digits of d5 at row d0, column d1, palette d2.
put_hex:
        bsr     cell_address
        lea     hex_digits,%a4
        moveq   #8,%d4
        sub.w   %d6,%d4
        lsl.w   #2,%d4
        rol.l   %d4,%d5
        subq.w  #1,%d6
1:      rol.l   #4,%d5
        moveq   #15,%d4
        and.w   %d5,%d4
        move.b  (%a4,%d4.w),%d4
        move.w  %d4,(%a1)+
        move.w  %d2,(%a1)
        lea     126(%a1),%a1
        dbra    %d6,1b
        rts

| a1 = layer 1's cell at row d0, column d1: index (row AND 31) + 32 column + 64 (row AND 32).
cell_address:
        move.w  %d0,%d3
        and.w   #31,%d3
        move.w  %d1,%d4
        lsl.w   #5,%d4
        add.w   %d4,%d3
        move.w  %d0,%d4
        and.w   #32,%d4
        lsl.w   #6,%d4
        add.w   %d4,%d3
        lsl.w   #2,%d3
        lea     MAP1,%a1
        adda.w  %d3,%a1
        rts

| ---------------------------------------------------------------- data

        .balign 2
base_colours:
        .word   0xFF00, 0xF0F0, 0xF00F, 0xFFF0, 0xFF0F, 0xF0FF, 0xFFFF, 0xF888
        .word   0xFF80, 0xF8F0, 0xF08F, 0xF80F, 0xFF88, 0xF8F8, 0xF88F, 0xF444

| Counters shown each frame as 8 digits at column 10: row, work RAM long.
count_rows:
        .word   3
        .long   FRAME_COUNT
        .word   4
        .long   RASTER_COUNT
        .word   5
        .long   LOOP_COUNT
        .word   0

| Numbers shown each frame: row, column, digits, work RAM word.
text_rows:
        .word   6, 10, 4
        .long   INPUT0
        .word   6, 15, 4
        .long   INPUT1
        .word   6, 20, 4
        .long   SYSTEM_WORD
        .word   7, 10, 4
        .long   EE_BEFORE
        .word   7, 15, 4
        .long   EE_WRITTEN
        .word   7, 20, 4
        .long   EE_READBACK
        .word   8, 10, 4
        .long   SOUND_SENT+2
        .word   8, 15, 4
        .long   SOUND_BUSY+2
        .word   8, 20, 4
        .long   Z80_TICKS
        .word   8, 25, 4
        .long   Z80_TAKEN
        .word   0

| The commands posted in turn: number (big-endian; 0xFF then a control sub-command), bytes 2-4
| for control commands, pan kind, position, width and two speeds; byte 15 is not copied.
sound_commands:
        .byte   0x00,0x00, 0,0,0,0, 0,0,0, 0,0, 0,0, 0,0,0          | song 0: music
        .byte   0x00,0x01, 0,0,0,0, 1,8,0, 1,0, 0,0, 0,0,0          | song 1: effect, swinging from 8
        .byte   0x00,0x02, 0,0,0,0, 0,24,0, 0,0, 0,0, 0,0,0         | song 2: single note at 24
        .byte   0x00,0x03, 0,0,0,0, 0,16,0, 0,0, 0,0, 0,0,0         | song 3: sampled sound, centre
        .byte   0xFF,0x0D, 0,0x08,0x00,0, 0,0,0, 0,0, 0,0, 0,0,0    | fade everything out
        .byte   0xFF,0x0C, 0,0x08,0x00,0, 0,0,0, 0,0, 0,0, 0,0,0    | and back in
        .byte   0x00,0x04, 0,0,0,0, 5,4,12, 2,0, 1,0, 0,0,0         | song 4: effect gliding right
        .byte   0xFF,0x00, 0,0,0,0, 0,0,0, 0,0, 0,0, 0,0,0          | stop everything

hex_digits:
        .ascii  "0123456789ABCDEF"
text_title:
        .asciz  "VTRL TEST PROGRAM"
text_labels:
        .asciz  "FRAME"
        .asciz  "RASTER"
        .asciz  "LOOP"
        .asciz  "INPUTS"
        .asciz  "EEPROM"
        .asciz  "SOUND"
        .byte   0
        .balign 2
