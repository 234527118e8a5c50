; Control flow for the translated sound routines: one scenario per routine below, picked at reset
; by the byte at SCENARIO. Every scenario loops for ever. Labels that begin with "computed_" are
; reached only by a computed jump or return: a recording run must report exactly those.

SCENARIO:       equ 0x8000
TICKS:          equ 0x8002          ; interrupts taken (word)
COUNTER:        equ 0x8004          ; the scenario's passes (word)
DEPTH:          equ 0x8006          ; levels the last recursion came back through
SLOT:           equ 0x8007          ; jump-table index
BUFFER:         equ 0x9000
STACK_TOP:      equ 0xFF00

        org 0
        di
        ld sp, STACK_TOP
        ld a, (SCENARIO)
        or a
        jp z, ticking
        dec a
        jp z, deep_calls
        dec a
        jp z, counted_loops
        dec a
        jp z, block_copies
        dec a
        jp z, jump_tables
        dec a
        jp z, stack_games
        jp conditions

        ds 0x30 - $, 0xFF
rst30:                              ; RST 30H counts in C
        inc c
        ret

        ds 0x38 - $, 0xFF
interrupt:
        push af
        push hl
        ld hl, (TICKS)
        inc hl
        ld (TICKS), hl
        pop hl
        pop af
        ei
        reti

; Interrupts taken in a busy loop and while halted.
ticking:
        im 1
ticking_loop:
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        ld a, l
        and 7
        jr nz, ticking_loop
        ei
        halt
        jr ticking_loop

; Recursion from 1 to 64 levels deep, past the native calls the run-time nests, with interrupts.
deep_calls:
        im 1
deep_again:
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        ld a, l
        and 63
        inc a
        ld b, 0
        call recurse
        ld a, b
        ld (DEPTH), a
        ei
        jr deep_again

recurse:                            ; A levels to go; B counts them on the way back
        dec a
        call nz, recurse
        inc b
        ret

; DJNZ from B = 0 (256 passes), from B = 1 (not taken) and from the pass count.
counted_loops:
        ld b, 0
loop_all:
        inc c
        djnz loop_all
        ld b, 1
loop_once:
        inc d
        djnz loop_once
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        ld b, l
loop_count:
        add a, b
        djnz loop_count
        jr counted_loops

; Block moves and searches: 65,536 bytes each onto itself (BC = 0), a copy up, one down, a search.
block_copies:
        ld hl, BUFFER
        ld de, BUFFER
        ld bc, 0
        ldir
        ld hl, BUFFER
        ld de, BUFFER + 0x1000
        ld bc, 0x0300
        ldir
        ld hl, BUFFER + 0x12FF
        ld de, BUFFER + 0x22FF
        ld bc, 0x0200
        lddr
        ld hl, BUFFER
        ld bc, 0x0400
        ld a, (COUNTER)
        cpir
        ld (COUNTER + 1), a
        ld hl, BUFFER + 0x40
        inc (hl)
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        jr block_copies

; A jump table through HL, and jumps through IX and IY.
jump_tables:
        ld a, (SLOT)
        inc a
        and 3
        ld (SLOT), a
        add a, a
        ld e, a
        ld d, 0
        ld hl, cases
        add hl, de
        ld e, (hl)
        inc hl
        ld d, (hl)
        ex de, hl
        jp (hl)
cases:
        dw computed_case0, computed_case1, computed_case2, computed_case3
computed_case0:
        inc c
        ld hl, jump_tables          ; a computed jump to a block start still leaves the routine
        jp (hl)
computed_case1:
        inc d
        jp jump_tables
computed_case2:
        ld ix, computed_by_ix
        jp (ix)
computed_case3:
        ld iy, computed_by_iy
        jp (iy)
computed_by_ix:
        inc e
        jp jump_tables
computed_by_iy:
        dec e
        jp jump_tables

; Returns to addresses the program pushed itself, and the stack's exchanges.
stack_games:
        ld hl, computed_landing
        push hl
        ret
computed_landing:
        call swap_return
        inc h                       ; never runs: swap_return comes back below
computed_elsewhere:
        jp stack_shuffle

swap_return:                        ; replaces its own return address
        pop hl
        ld hl, computed_elsewhere
        push hl
        ret

stack_shuffle:
        ld a, (COUNTER)
        inc a
        ld (COUNTER), a
        scf
        push af
        pop bc                      ; B = A, C = F
        ld ix, 0x1234
        push ix
        pop de
        push bc
        ex (sp), hl
        pop hl
        ex af, af'
        exx
        inc c
        exx
        ex af, af'
        jr stack_games

; Conditional calls, returns and jumps, taken or not by the pass count's flags.
conditions:
        ld hl, (COUNTER)
        inc hl
        ld (COUNTER), hl
        ld a, l
        and a
        call pe, even_parity
        call po, odd_parity
        jp m, high_half
        jr z, zero
        jr nz, tested
zero:
        inc d
high_half:
        inc e
tested:
        call returns
        rst 0x30
        jp nc, conditions
        jr conditions

even_parity:
        inc b
        ret
odd_parity:
        dec b
        ret

returns:                            ; conditional returns, taken or not
        ld a, l
        rrca
        ret c
        rrca
        ret nc
        and a
        ret z
        ret p
        ret pe
        ret
