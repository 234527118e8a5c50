; Test sound program for the board's Z80: counts the 250 Hz timer, takes commands from the
; shared RAM mailbox and plays looping tones on the QSound chip.
;
; Command (16 bytes at 0xC000, posted by the 68000, byte 15 written last):
;   byte 0: 1 play, 2 stop; byte 1: voice 0-15; byte 2: sample page; byte 3: pan 0x10 (left)
;   to 0x30 (right); byte 4: volume high byte; byte 14: sequence number;
;   byte 15: 0xFF once taken (set here).
; Status for the 68000 at 0xC010: timer ticks (low, high), commands taken, bank marker.

CMD:            equ 0xC000
CMD_TAKEN:      equ 0xC00F
STATUS:         equ 0xC010
QS_DATA_HI:     equ 0xD000
QS_DATA_LO:     equ 0xD001
QS_REGISTER:    equ 0xD002
BANK_SELECT:    equ 0xD003
QS_STATUS:      equ 0xD007
BANK_WINDOW:    equ 0x8000
RING_INDEX:     equ 0xF016          ; offset of the next ring entry; the board logs each take
TICKS:          equ 0xF020
TAKEN:          equ 0xF022
BANK_ID:        equ 0xF023
RING:           equ 0xF100          ; the last 16 commands taken
STACK_TOP:      equ 0xFF00

TONE_LENGTH:    equ 0x1000          ; samples in one loop of a tone

        org 0
        di
        ld sp, STACK_TOP
        jp start

        ds 0x38 - $, 0xFF               ; org only moves the address, so pad to the vector
; All the work happens on the timer tick; between ticks the processor halts, so what it
; does depends only on the sound clock, never on where the 68000 stands within a line.
timer:
        push af
        push bc
        push de
        push hl
        push ix
        ld hl, (TICKS)
        inc hl
        ld (TICKS), hl
        call report
        ld a, (CMD_TAKEN)
        inc a
        call nz, take_command
        pop ix
        pop hl
        pop de
        pop bc
        pop af
        ei
        reti

start:
        ld hl, 0xF000                   ; clear RAM below the stack
        ld de, 0xF001
        ld bc, STACK_TOP - 0xF001
        ld (hl), 0
        ldir
        ld a, 2                         ; bank 2: ROM offset 0x10000 in the window
        ld (BANK_SELECT), a
        ld a, (BANK_WINDOW)
        ld (BANK_ID), a
        im 1
        ei

main:
        halt
        jr main

; Status for the 68000: ticks, commands taken, bank marker.
report:
        ld hl, (TICKS)
        ld (STATUS), hl
        ld a, (TAKEN)
        ld (STATUS + 2), a
        ld a, (BANK_ID)
        ld (STATUS + 3), a
        ret

; Copies the command into the ring, marks it taken and runs it.
take_command:
        ld a, (RING_INDEX)
        ld e, a
        ld d, RING >> 8
        push de
        ld hl, CMD
        ld bc, 16
        ldir
        ld a, 0xFF
        ld (CMD_TAKEN), a
        ld a, (RING_INDEX)
        add a, 16
        ld (RING_INDEX), a
        ld hl, TAKEN
        inc (hl)
        pop ix
        ld a, (ix + 0)
        cp 1
        jr z, play
        cp 2
        jr z, stop
        ret

; Voice (ix + 1): page (ix + 2) from address 0, one sample per sample, looping.
play:
        ld a, (ix + 1)
        and 15
        ld c, a
        dec a                           ; register 8v sets the bank of voice v + 1
        and 15
        add a, a
        add a, a
        add a, a
        ld d, 0
        ld e, (ix + 2)
        call qs_write
        ld a, c
        add a, a
        add a, a
        add a, a
        ld b, a                         ; registers of voice v start at 8v
        ld de, 0
        ld a, b
        or 1                            ; address
        call qs_write
        ld a, b
        or 3                            ; phase
        call qs_write
        ld de, 0x1000
        ld a, b
        or 2                            ; rate: one sample per sample
        call qs_write
        ld de, TONE_LENGTH
        ld a, b
        or 4                            ; loop length
        call qs_write
        ld a, b
        or 5                            ; end address
        call qs_write
        ld d, 1
        ld e, (ix + 3)
        ld a, c
        or 0x80                         ; pan 0x110-0x130
        call qs_write
        ld d, (ix + 4)
        ld e, 0
        ld a, b
        or 6                            ; volume last: the voice sounds from here
        call qs_write
        ret

stop:
        ld a, (ix + 1)
        and 15
        add a, a
        add a, a
        add a, a
        or 6
        ld de, 0
        call qs_write
        ret

; Register a := de, once the chip has made a sample since the last write.
qs_write:
        push af
qs_wait:
        ld a, (QS_STATUS)
        or a
        jp p, qs_wait
        ld a, d
        ld (QS_DATA_HI), a
        ld a, e
        ld (QS_DATA_LO), a
        pop af
        ld (QS_REGISTER), a
        ret

        ds 0x200 - $, 0xFF
        defm "VTRL TEST SOUND PROGRAM"
