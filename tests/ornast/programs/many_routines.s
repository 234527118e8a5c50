| More routines than one generated file holds (80 small subroutines besides the frame's): the
| translation is spread over two files. `work` calls each in turn; each mixes its own number
| into d0, and the result is kept.
        .include "frame.inc"
        .altmacro

        .macro  calls from, to
        bsr     step\from
        .if     \to-\from
        calls   %(\from+1),\to
        .endif
        .endm

        .macro  steps from, to
step\from:
        add.l   #\from*0x01010101,%d0
        rol.l   #3,%d0
        rts
        .if     \to-\from
        steps   %(\from+1),\to
        .endif
        .endm

work:
        move.l  RESULTS,%d0
        calls   0,79
        move.l  %d0,RESULTS
        rts

        steps   0,79
