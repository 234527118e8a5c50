| Test program for the board's 68000: boots, counts frames and raster interrupts in work RAM,
| reads the inputs, keeps a word in the EEPROM, draws a scene on all three tile layers and the
| sprites, and feeds the sound CPU commands through the shared RAM mailbox. On top of that it is
| a small two-player fighting game: coins and credits, a demo while nobody plays, rounds with a
| clock, health and POWER gauges, and fighters that walk and strike from the inputs.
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
        .equ CLOCK_TICKS,   0xFF0040    | .w frames until the round clock goes down
        .equ LAST_SYSTEM,   0xFF0042    | .w the system word one frame before: coin and start edges
        .equ ROUND_END,     0xFF0044    | .w how the last round ended: 0 not yet, 1 knockout, 2 time
        .equ DEMO_ENTRY,    0xFF0046    | .w offset of the next entry of demo_inputs
        .equ DEMO_LEFT,     0xFF0048    | .w frames left of the demo entry in use
        .equ DEMO_P1,       0xFF004A    | .w the entry's pressed bits for player 1
        .equ DEMO_P2,       0xFF004C    | .w and for player 2
        .equ HITS,          0xFF0050    | .l strikes that landed
        .equ GAME_STATE,    0xFF0054    | .w 0 demo, 1 round, 2 round over
        .equ STATE_TIMER,   0xFF0056    | .w frames left of the pause after a round
        .equ CREDITS,       0xFF8076    | .b coin credits, 9 at most
        .equ CLOCK,         0xFF8109    | .b round clock in seconds
        .equ P1,            0xFF8400    | player 1's block
        .equ P2,            0xFF8800    | player 2's block, 0x400 above player 1's

| A player's block
        .equ PX,            0x000       | .w fighter's left edge on the picture
        .equ PATTACK,       0x002       | .w frames left of the attack under way
        .equ PKIND,         0x004       | .w the attack's button: 0-5 LP MP HP LK MK HK
        .equ PHELD,         0x006       | .w attack buttons held on the frame before
        .equ PFLASH,        0x008       | .w frames left of the flash after being struck
        .equ PFACING,       0x00A       | .w 1 facing right, 0 facing left (directions mirrored)
        .equ PINPUT,        0x00C       | .w pressed bits this frame: right, left, down, up, LP-HK
        .equ PSUPER,        0x00E       | .w 1 while the attack under way is a super
        .equ PHEALTH,       0x050       | .w health
        .equ PHEALTH2,      0x052       | .w health as the bar shows it
        .equ PGAUGE,        0x11F       | .b POWER gauge

| The game's numbers
        .equ STATE_ROUND,   1
        .equ STATE_OVER,    2
        .equ FULL_HEALTH,   144
        .equ LOW_HEALTH,    48          | the bar turns red below it
        .equ FULL_GAUGE,    0x90        | a super is ready
        .equ GAUGE_HIT,     16          | gauge gained by landing a strike
        .equ GAUGE_STRUCK,  8           | and by taking one
        .equ ROUND_TIME,    99
        .equ TICKS_A_SECOND, 60
        .equ OVER_PAUSE,    120         | frames between a round's end and the demo
        .equ WALK,          2           | pixels a frame
        .equ X_MAX,         352         | fighters are 32 pixels wide
        .equ P1_START_X,    80
        .equ P2_START_X,    272
        .equ ATTACK_FRAMES, 12
        .equ HIT_FRAME,     8           | frames left of the attack when it strikes
        .equ REACH,         40          | from the striker's left edge to the other's, ahead
        .equ PUSH,          6           | pixels a strike pushes back
        .equ FLASH_FRAMES,  8
        .equ BUTTONS,       0x3F0       | LP MP HP LK MK HK among the pressed bits
        .equ COIN_LINES,    0x3000      | system word, 0 while pressed
        .equ START_LINES,   0x0300
        .equ P2_HK_LINE,    14          | player 2's heavy kick is in the system word

| The picture
        .equ PANEL_TOP,     18          | layer 1 row of the counters' panel
        .equ FIGHTER_Y,     76          | sprite Y word: fighters stand from line 92 to 139
        .equ POSE_STAND,    0x50        | 2 x 3 sprite tiles each
        .equ POSE_PUNCH,    0x52
        .equ POSE_KICK,     0x54
        .equ SPRITE_2X3,    0x2100
        .equ FLIP_X,        0x20
        .equ P1_PAL,        15          | sprite palettes: red, sky blue, white while struck
        .equ P2_PAL,        9
        .equ FLASH_PAL,     5
        .equ TEXT_PAL,      5           | layer 1 palettes: white, yellow, red, cyan
        .equ HEALTH_PAL,    2
        .equ LOW_PAL,       15
        .equ GAUGE_PAL,     4
        .equ BAR_CHAR,      0x60        | a filled bar cell
        .equ HEALTH_CELLS,  18          | 8 health each
        .equ GAUGE_CELLS,   9           | 16 gauge each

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
        bsr     new_round
        bsr     check_multiplier
        bsr     video_setup
        bsr     eeprom_test
        bsr     sound_start
        bsr     raster_setup
        move.l  #BOOT_MAGIC,BOOT_MARK
        move.w  #0x2000,%sr

| Waits with STOP, so the interrupts arrive while the processor is stopped: every way
| of running the program then takes them at the same instruction. The sound side is dealt
| with first, while the frame is young: translated code runs whole blocks past the end of a
| line, so what the sound CPU sees must not depend on where the frame's long work ends.
main_loop:
        stop    #0x2000
        tst.b   VBLANK_FLAG
        beq.s   main_loop
        move.b  #0,VBLANK_FLAG
        bsr     sound_tick
        bsr     read_inputs
        bsr     move_player
        bsr     coin_and_start
        bsr     game_step
        bsr     update_sprites
        bsr     update_text
        bsr     update_hud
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

| Layer 1: blank (code 0) but for a dark panel (spaces) behind the counters, rows PANEL_TOP to
| PANEL_TOP + 9, columns 1-30.
fill_layer1:
        lea     MAP1,%a0
        move.w  #4095,%d0
1:      move.w  #0,(%a0)+
        move.w  #0,(%a0)+
        dbra    %d0,1b
        moveq   #PANEL_TOP,%d0
2:      moveq   #1,%d1
3:      bsr     cell_address
        move.w  #0x20,(%a1)
        addq.w  #1,%d1
        cmp.w   #31,%d1
        bne.s   3b
        addq.w  #1,%d0
        cmp.w   #PANEL_TOP+10,%d0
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

| The panel's title and labels, and the fixed words of the game's display.
draw_labels:
        moveq   #TEXT_PAL,%d2
        lea     text_title,%a0
        moveq   #PANEL_TOP+1,%d0
        moveq   #2,%d1
        bsr     put_text
        lea     text_labels,%a0
        moveq   #PANEL_TOP+3,%d0
1:      moveq   #2,%d1
        bsr     put_text
        addq.w  #1,%d0
        tst.b   (%a0)
        bne.s   1b
        lea     text_hud,%a2
2:      move.w  (%a2)+,%d0              | row, column, text
        beq.s   3f
        move.w  (%a2)+,%d1
        move.l  (%a2)+,%a0
        bsr     put_text
        bra.s   2b
3:      rts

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

| The raw input words, and each player's pressed bits as the game uses them (1 pressed): right,
| left, down, up, LP, MP, HP in bits 0-6 of input word 0 (player 2 in the high byte), LK MK HK
| in bits 7-9 from input word 1 (player 2's heavy kick from the system word).
read_inputs:
        move.w  IN0,INPUT0
        move.w  IN1,INPUT1
        move.w  INSYS,SYSTEM_WORD
        move.w  INPUT0,%d0
        not.w   %d0
        move.w  INPUT1,%d1
        not.w   %d1
        move.w  %d0,%d2
        and.w   #0x7F,%d2
        move.w  %d1,%d3
        and.w   #7,%d3
        lsl.w   #7,%d3
        or.w    %d3,%d2
        move.w  %d2,P1+PINPUT
        lsr.w   #8,%d0
        and.w   #0x7F,%d0
        lsr.w   #4,%d1
        and.w   #3,%d1
        lsl.w   #7,%d1
        or.w    %d1,%d0
        move.w  SYSTEM_WORD,%d1
        btst    #P2_HK_LINE,%d1
        bne     1f
        or.w    #0x200,%d0
1:      move.w  %d0,P2+PINPUT
        rts

| The marker follows player 1's directions (0 while pressed: right, left, down, up in bits
| 0-3) whatever the game is doing.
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

| A coin in either slot is a credit; a start button while the demo runs takes one and starts a
| round. Both count on the frame their line goes low.
coin_and_start:
        move.w  SYSTEM_WORD,%d0
        move.w  LAST_SYSTEM,%d1
        move.w  %d0,LAST_SYSTEM
        not.w   %d0
        and.w   %d1,%d0                 | lines pressed now and not before
        move.w  %d0,%d1
        and.w   #COIN_LINES,%d1
        beq     1f
        cmp.b   #9,CREDITS
        bcc     1f
        addq.b  #1,CREDITS
1:      tst.w   GAME_STATE
        bne     9f
        and.w   #START_LINES,%d0
        beq     9f
        tst.b   CREDITS
        beq     9f
        subq.b  #1,CREDITS
        move.w  #STATE_ROUND,GAME_STATE
        bra     new_round
9:      rts

| The frame's game: the demo, a round, or the pause after a round.
game_step:
        move.w  GAME_STATE,%d0
        beq     demo_step
        cmp.w   #STATE_ROUND,%d0
        beq     round_step
        subq.w  #1,STATE_TIMER          | round over: back to the demo, from its start
        bne     9f
        clr.w   GAME_STATE
        clr.w   DEMO_ENTRY
        clr.w   DEMO_LEFT
        bra     new_round
9:      rts

| While nobody plays the fighters take their inputs from demo_inputs; at its end a new demo
| round starts.
demo_step:
        tst.w   DEMO_LEFT
        bne     2f
        lea     demo_inputs,%a2
        move.w  DEMO_ENTRY,%d0
        tst.w   (%a2,%d0.w)
        bne     1f
        bsr     new_round
        moveq   #0,%d0
1:      move.w  (%a2,%d0.w),DEMO_LEFT
        move.w  2(%a2,%d0.w),DEMO_P1
        move.w  4(%a2,%d0.w),DEMO_P2
        addq.w  #6,%d0
        move.w  %d0,DEMO_ENTRY
2:      subq.w  #1,DEMO_LEFT
        move.w  DEMO_P1,P1+PINPUT
        move.w  DEMO_P2,P2+PINPUT
        bra     fighters_step

| A round: the fighters, the clock, and the end at a knockout or when time is up.
round_step:
        bsr     fighters_step
        subq.w  #1,CLOCK_TICKS
        bne     1f
        move.w  #TICKS_A_SECOND,CLOCK_TICKS
        tst.b   CLOCK
        beq     1f
        subq.b  #1,CLOCK
1:      moveq   #1,%d0
        tst.w   P1+PHEALTH
        beq     2f
        tst.w   P2+PHEALTH
        beq     2f
        moveq   #2,%d0
        tst.b   CLOCK
        bne     9f
2:      move.w  %d0,ROUND_END
        move.w  #STATE_OVER,GAME_STATE
        move.w  #OVER_PAUSE,STATE_TIMER
9:      rts

| Both fighters back at their places with full health and empty gauges, and the clock full.
new_round:
        lea     P1,%a0
        move.w  #P1_START_X,%d0
        bsr     new_fighter
        lea     P2,%a0
        move.w  #P2_START_X,%d0
        bsr     new_fighter
        move.b  #ROUND_TIME,CLOCK
        move.w  #TICKS_A_SECOND,CLOCK_TICKS
        clr.w   ROUND_END
        bra     face_each_other

| a0 = the player's block, d0 = where the fighter stands.
new_fighter:
        move.w  %d0,PX(%a0)
        move.w  #FULL_HEALTH,PHEALTH(%a0)
        move.w  #FULL_HEALTH,PHEALTH2(%a0)
        clr.b   PGAUGE(%a0)
        clr.w   PATTACK(%a0)
        clr.w   PFLASH(%a0)
        rts

fighters_step:
        lea     P1,%a0
        lea     P2,%a1
        bsr     fighter_step
        lea     P2,%a0
        lea     P1,%a1
        bsr     fighter_step
        bra     face_each_other

| One frame of the fighter at a0 against the one at a1: a newly pressed button starts an
| attack, an attack under way goes on, otherwise right and left walk.
fighter_step:
        tst.w   PFLASH(%a0)
        beq     1f
        subq.w  #1,PFLASH(%a0)
1:      move.w  PINPUT(%a0),%d0
        move.w  %d0,%d1
        and.w   #BUTTONS,%d1
        move.w  PHELD(%a0),%d2
        move.w  %d1,PHELD(%a0)
        not.w   %d2
        and.w   %d2,%d1                 | buttons pressed on this frame
        tst.w   PATTACK(%a0)
        bne     attack_step
        tst.w   %d1
        bne     start_attack
        btst    #0,%d0
        beq     2f
        addq.w  #WALK,PX(%a0)
2:      btst    #1,%d0
        beq     3f
        subq.w  #WALK,PX(%a0)
3:      rts

| d1 = the buttons just pressed: the lowest is the attack; with a full gauge it is a super,
| which empties the gauge.
start_attack:
        moveq   #4,%d2
1:      btst    %d2,%d1
        bne     2f
        addq.w  #1,%d2
        bra     1b
2:      subq.w  #4,%d2
        move.w  %d2,PKIND(%a0)
        move.w  #ATTACK_FRAMES,PATTACK(%a0)
        clr.w   PSUPER(%a0)
        cmp.b   #FULL_GAUGE,PGAUGE(%a0)
        bcs     3f
        move.w  #1,PSUPER(%a0)
        clr.b   PGAUGE(%a0)
3:      rts

| On its strike frame an attack lands when the other fighter stands ahead within reach.
attack_step:
        subq.w  #1,PATTACK(%a0)
        cmp.w   #HIT_FRAME,PATTACK(%a0)
        bne     9f
        move.w  PX(%a1),%d1
        sub.w   PX(%a0),%d1
        tst.w   PFACING(%a0)
        bne     1f
        neg.w   %d1
1:      cmp.w   #REACH,%d1
        bls     land_hit                | unsigned: behind is far
9:      rts

| The struck fighter (a1) loses the attack's damage, three times it for a super, both health
| words alike; it flashes and is pushed back, and both gauges fill.
land_hit:
        move.w  PKIND(%a0),%d1
        add.w   %d1,%d1
        lea     hit_damage,%a2
        move.w  (%a2,%d1.w),%d1
        tst.w   PSUPER(%a0)
        beq     1f
        mulu    #3,%d1
1:      move.w  PHEALTH(%a1),%d2
        sub.w   %d1,%d2
        bcc     2f
        moveq   #0,%d2
2:      move.w  %d2,PHEALTH(%a1)
        move.w  %d2,PHEALTH2(%a1)
        move.w  #FLASH_FRAMES,PFLASH(%a1)
        moveq   #PUSH,%d1
        tst.w   PFACING(%a0)
        bne     3f
        neg.w   %d1
3:      add.w   %d1,PX(%a1)
        lea     PGAUGE(%a0),%a2
        moveq   #GAUGE_HIT,%d1
        bsr     fill_gauge
        lea     PGAUGE(%a1),%a2
        moveq   #GAUGE_STRUCK,%d1
        bsr     fill_gauge
        addq.l  #1,HITS
        rts

| The gauge byte at a2 gains d1, up to full.
fill_gauge:
        add.b   (%a2),%d1
        cmp.b   #FULL_GAUGE,%d1
        bls     1f
        move.b  #FULL_GAUGE,%d1
1:      move.b  %d1,(%a2)
        rts

| Both fighters kept on the picture, each facing the other (on the same spot as they were).
face_each_other:
        lea     P1,%a0
        bsr     clamp_x
        lea     P2,%a0
        bsr     clamp_x
        moveq   #0,%d1
        move.w  P1+PX,%d0
        cmp.w   P2+PX,%d0
        beq     9f
        blt     1f
        moveq   #1,%d1                  | player 1 on the right: player 2 faces right
1:      move.w  %d1,P2+PFACING
        eor.w   #1,%d1
        move.w  %d1,P1+PFACING
9:      rts

clamp_x:
        move.w  PX(%a0),%d0
        bpl     1f
        moveq   #0,%d0
1:      cmp.w   #X_MAX,%d0
        ble     2f
        move.w  #X_MAX,%d0
2:      move.w  %d0,PX(%a0)
        rts

| Sprites: the two fighters (player 1 in front), an arrow whose flips change every 64 frames,
| player 1's marker (a "1"), then the end mark.
update_sprites:
        lea     OBJ,%a0
        lea     P1,%a1
        moveq   #P1_PAL,%d1
        bsr     fighter_sprite
        lea     P2,%a1
        moveq   #P2_PAL,%d1
        bsr     fighter_sprite
        move.l  FRAME_COUNT,%d7
        move.w  #0xE000+344,(%a0)+
        move.w  #40,(%a0)+
        move.w  #0x40,(%a0)+
        move.w  %d7,%d0
        lsr.w   #1,%d0
        and.w   #0x60,%d0
        or.w    #7,%d0
        move.w  %d0,(%a0)+
        move.w  PLAYER_X,%d0
        or.w    #0xE000,%d0
        move.w  %d0,(%a0)+
        move.w  PLAYER_Y,(%a0)+
        move.w  #2,(%a0)+
        move.w  #1,(%a0)+
        move.w  #0,(%a0)+               | end of list
        move.w  #0x8000,(%a0)+
        rts

| The sprite of the fighter at a1 in palette d1, written at a0 (left after it): standing,
| punching or kicking, turned round when facing left, white now and then while struck.
fighter_sprite:
        move.w  PX(%a1),%d0
        or.w    #0xE000,%d0
        move.w  %d0,(%a0)+
        move.w  #FIGHTER_Y,(%a0)+
        move.w  #POSE_STAND,%d0
        tst.w   PATTACK(%a1)
        beq     1f
        move.w  #POSE_PUNCH,%d0
        cmp.w   #3,PKIND(%a1)
        bcs     1f
        move.w  #POSE_KICK,%d0
1:      move.w  %d0,(%a0)+
        move.w  PFLASH(%a1),%d0
        and.w   #2,%d0
        beq     2f
        moveq   #FLASH_PAL,%d1
2:      or.w    #SPRITE_2X3,%d1
        tst.w   PFACING(%a1)
        bne     3f
        or.w    #FLIP_X,%d1
3:      move.w  %d1,(%a0)+
        rts

| The game's display on layer 1: each player's health bar, health and gauge, the clock, the
| line under it and the credits.
update_hud:
        lea     P1,%a0
        moveq   #4,%d1
        move.w  #128,%d7
        bsr     player_hud
        lea     P2,%a0
        moveq   #43,%d1
        move.w  #-128,%d7
        bsr     player_hud
        moveq   #1,%d0
        moveq   #23,%d1
        moveq   #TEXT_PAL,%d2
        moveq   #0,%d5
        move.b  CLOCK,%d5
        moveq   #2,%d6
        bsr     put_dec
        bsr     message_text
        moveq   #5,%d0
        moveq   #18,%d1
        bsr     put_text
        moveq   #27,%d0
        moveq   #44,%d1
        moveq   #0,%d5
        move.b  CREDITS,%d5
        moveq   #1,%d6
        bra     put_dec

| A player's bars (row 1 health, row 3 gauge) and health (row 2): a0 = the block, d1 = the
| column of the bars' first cell, d7 = 128 for bars that fill rightwards, -128 leftwards.
player_hud:
        moveq   #1,%d0
        move.w  PHEALTH2(%a0),%d5
        addq.w  #7,%d5
        lsr.w   #3,%d5
        moveq   #HEALTH_CELLS,%d6
        moveq   #HEALTH_PAL,%d2
        cmp.w   #LOW_HEALTH,PHEALTH2(%a0)
        bcc     1f
        moveq   #LOW_PAL,%d2
1:      bsr     put_bar
        moveq   #3,%d0
        moveq   #0,%d5
        move.b  PGAUGE(%a0),%d5
        lsr.w   #4,%d5
        moveq   #GAUGE_CELLS,%d6
        moveq   #GAUGE_PAL,%d2
        bsr     put_bar
        moveq   #2,%d0
        tst.w   %d7
        bpl     2f
        subq.w  #2,%d1
2:      move.w  PHEALTH(%a0),%d5
        moveq   #3,%d6
        moveq   #TEXT_PAL,%d2
        bra     put_dec

| a0 = the line under the clock: what the game waits for, or how the round ended.
message_text:
        lea     text_fight,%a0
        cmp.w   #STATE_ROUND,GAME_STATE
        beq     9f
        lea     text_ko,%a0
        cmp.w   #1,ROUND_END
        beq     9f
        lea     text_time,%a0
        cmp.w   #2,ROUND_END
        beq     9f
        lea     text_insert_coin,%a0
        tst.b   CREDITS
        beq     9f
        lea     text_press_start,%a0
9:      rts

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

| put_dec: the low d6 decimal digits of d5 (a word) at row d0, column d1, palette d2.
put_dec:
        add.w   %d6,%d1
        subq.w  #1,%d1
        bsr     cell_address            | the last digit's cell
        subq.w  #1,%d6
        and.l   #0xFFFF,%d5
1:      divu    #10,%d5
        swap    %d5
        move.w  %d5,%d4
        add.w   #0x30,%d4
        move.w  %d4,(%a1)
        move.w  %d2,2(%a1)
        clr.w   %d5
        swap    %d5
        lea     -128(%a1),%a1
        dbra    %d6,1b
        rts

| put_bar: a bar of d6 cells from row d0, column d1, its first d5 cells filled in palette d2;
| d7 = the step between its cells' addresses (128 rightwards, -128 leftwards).
put_bar:
        bsr     cell_address
        subq.w  #1,%d6
1:      move.w  #0x20,%d3
        tst.w   %d5
        beq     2f
        subq.w  #1,%d5
        move.w  #BAR_CHAR,%d3
2:      move.w  %d3,(%a1)
        move.w  %d2,2(%a1)
        adda.w  %d7,%a1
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
        .word   PANEL_TOP+3
        .long   FRAME_COUNT
        .word   PANEL_TOP+4
        .long   RASTER_COUNT
        .word   PANEL_TOP+5
        .long   LOOP_COUNT
        .word   0

| Numbers shown each frame: row, column, digits, work RAM word.
text_rows:
        .word   PANEL_TOP+6, 10, 4
        .long   INPUT0
        .word   PANEL_TOP+6, 15, 4
        .long   INPUT1
        .word   PANEL_TOP+6, 20, 4
        .long   SYSTEM_WORD
        .word   PANEL_TOP+7, 10, 4
        .long   EE_BEFORE
        .word   PANEL_TOP+7, 15, 4
        .long   EE_WRITTEN
        .word   PANEL_TOP+7, 20, 4
        .long   EE_READBACK
        .word   PANEL_TOP+8, 10, 4
        .long   SOUND_SENT+2
        .word   PANEL_TOP+8, 15, 4
        .long   SOUND_BUSY+2
        .word   PANEL_TOP+8, 20, 4
        .long   Z80_TICKS
        .word   PANEL_TOP+8, 25, 4
        .long   Z80_TAKEN
        .word   0

| The fixed words of the game's display: row, column, text.
text_hud:
        .word   1, 1
        .long   text_p1
        .word   1, 45
        .long   text_p2
        .word   27, 37
        .long   text_credit
        .word   0

| Damage of each attack button: LP MP HP LK MK HK.
hit_damage:
        .word   4, 8, 12, 5, 9, 14

| The demo: frames, player 1's and player 2's pressed bits; ends with 0. The fighters walk in,
| trade blows, part, and player 1 walks past player 2 before both strike at once.
demo_inputs:
        .word   30, 0x000, 0x000
        .word   40, 0x001, 0x002
        .word   10, 0x000, 0x000
        .word   2, 0x010, 0x000
        .word   20, 0x000, 0x000
        .word   2, 0x000, 0x200
        .word   20, 0x000, 0x000
        .word   2, 0x040, 0x000
        .word   20, 0x000, 0x000
        .word   30, 0x002, 0x001
        .word   20, 0x000, 0x000
        .word   90, 0x001, 0x000
        .word   10, 0x000, 0x000
        .word   2, 0x100, 0x020
        .word   60, 0x000, 0x000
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
text_p1:
        .asciz  "P1"
text_p2:
        .asciz  "P2"
text_credit:
        .asciz  "CREDIT"
text_fight:
        .asciz  "   FIGHT    "
text_ko:
        .asciz  "    K.O.    "
text_time:
        .asciz  "    TIME    "
text_insert_coin:
        .asciz  "INSERT COIN "
text_press_start:
        .asciz  "PRESS START "
        .balign 2
