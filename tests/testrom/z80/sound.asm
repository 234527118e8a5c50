; Test sound program for the board's Z80, laid out the way the hand-written sound driver reads
; a sound program: the version text at 22, the chip's start-up writes at 0x00D5, the pitch and
; volume tables from 0x2183, three pointers at 0x3FE0 and, from 0x4000, songs, effects, a single
; note and a sampled sound of our own (driver data; see the end of the file).
;
; The Z80 code itself does far less than the driver does with the same commands: it counts the
; 250 Hz timer, takes the 68000's commands from the shared RAM mailbox and plays one looping
; tone for each (a control command silences its tones).
;
; Command (16 bytes at 0xC000, posted by the 68000, byte 15 written last): bytes 0-1 the
; number, big-endian (byte 0 = 0xFF: a control command); byte 7 a pan position 0-32; byte 15
; 0xFF once taken (set here). For a number n the tone plays on voice n & 3 from sample page
; n & 1, at pan 0x110 + the position (at most 32).
; Mailbox marks: 0xCFFD = 0x88 while the 68000 posts commands, 0xCFFE its stereo flag, 0xCFFF
; written 0x77 at start; commands are taken once the 68000 has answered 0xFF there.
; Status for the 68000 at 0xC010: timer ticks (low, high), commands taken, bank marker.

CMD:            equ 0xC000
CMD_TAKEN:      equ 0xC00F
STATUS:         equ 0xC010
LOOK:           equ 0xCFFD          ; 0x88: the command slot is to be looked at
STEREO:         equ 0xCFFE
READY:          equ 0xCFFF          ; 0x77 from here, 0xFF once the 68000 is ready
QS_DATA_HI:     equ 0xD000
QS_DATA_LO:     equ 0xD001
QS_REGISTER:    equ 0xD002
BANK_SELECT:    equ 0xD003
QS_STATUS:      equ 0xD007
BANK_WINDOW:    equ 0x8000
SEQ_STEP:       equ 0xF002          ; counted down every 4th tick (phase 0): a sequencer step
SAMPLED_STEP:   equ 0xF003          ; counted down on phase 2: a sampled-sound step
STEREO_COPY:    equ 0xF008          ; the 68000's stereo flag as last seen
RING_INDEX:     equ 0xF016          ; offset of the next ring entry; the board logs each take
TICKS:          equ 0xF020
TAKEN:          equ 0xF022
BANK_ID:        equ 0xF023
RING:           equ 0xF100          ; the last 16 commands taken
STACK_TOP:      equ 0xFF00

TONE_LENGTH:    equ 0x1000          ; samples in one loop of a tone
TONE_VOICES:    equ 4               ; voices 0-3 play the tones

        include 'driver_tables.inc'

        org 0
        di
        ld sp, STACK_TOP
        jp start

        ds 22 - $, 0xFF                 ; org only moves the address, so pad to each place
        defm "2.01b /KELT      1996  /APRIL"

        ds 0x38 - $, 0xFF
        jp timer

; The chip's start-up writes: registers, then one little-endian value each; the list ends at
; the reset request (0xE3), which resets the chip in mode 0.
        ds 0xD5 - $, 0xFF
        db 0x93, 0x90, 0x91, 0x92, 0xE3
        ds 0xE1 - $, 0xFF
        dw 0x0000, 0x0120, 0x0120, 0x0120, 0x0288

        ds 0x100 - $, 0xFF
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
        ld a, l
        call count_steps
        call report
        ld a, (LOOK)
        cp 0x88
        jr nz, timer_done
        ld a, (STEREO)
        ld (STEREO_COPY), a
        ld a, (READY)
        inc a
        jr nz, timer_done               ; the 68000 has not answered yet
        ld a, (CMD_TAKEN)
        inc a
        call nz, take_command
timer_done:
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
        ld a, 0x77
        ld (READY), a
        im 1
        ei

main:
        halt
        jr main

; The step counters the sound check follows, by the tick's phase (a = ticks, low byte).
count_steps:
        and 3
        jr nz, not_sequencer
        ld hl, SEQ_STEP
        dec (hl)
        ret
not_sequencer:
        cp 2
        ret nz
        ld hl, SAMPLED_STEP
        dec (hl)
        ret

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
        inc a
        jr z, silence                   ; 0xFF: a control command
; Voice n & 3 (n = byte 1): page n & 1 from address 0, one sample per sample, looping.
play:
        ld a, (ix + 1)
        and TONE_VOICES - 1
        ld c, a
        ld a, (ix + 1)
        and 1
        ld e, a
        ld d, 0
        ld a, c
        dec a                           ; register 8v sets the bank of voice v + 1
        and 15
        add a, a
        add a, a
        add a, a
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
        ld a, (ix + 7)                  ; pan position, at most 32
        cp 33
        jr c, pan_in_range
        ld a, 32
pan_in_range:
        add a, 0x10
        ld e, a
        ld d, 1                         ; 0x110 + position
        ld a, c
        or 0x80
        call qs_write
        ld de, 0x1000
        ld a, b
        or 6                            ; volume last: the voice sounds from here
        jp qs_write

; Volume 0 on every tone voice.
silence:
        ld de, 0
        ld b, 6
silence_next:
        ld a, b
        call qs_write
        ld a, b
        add a, 8
        ld b, a
        cp 6 + 8 * TONE_VOICES
        jr nz, silence_next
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

; ------------------------------------------------------------------ the driver's tables

        ds 0x2183 - $, 0
        octave_of_note
        ds 0x21EF - $, 0
        octave_first_note
        ds 0x21F8 - $, 0
        note_rates
        ds 0x23A8 - $, 0
        fine_rates
        ds 0x3685 - $, 0
        volume_entries
        sustain_levels                  ; also the attack scaling and the fade targets
        levels                          ; volume index, attenuation and velocity
        attack_rates
        envelope_rates
        lfo_rates
        vibrato_depths
        tremolo_depths
        detunes

        ds 0x3FE0 - $, 0
        dw song_table, sample_table
        dw instruments                  ; instrument table 0, every track's default

; ------------------------------------------------------------------ the driver's data

        ds 0x4000 - $, 0
; Song table: count (big-endian), music and global attenuation, a spare byte, then one entry
; per command number: the data address, high byte first, and a spare byte. Five songs; the
; entries after them are free (address 0) for the sound test's made-up items.
SONG_COUNT:     equ 64
song_table:
        db 0, SONG_COUNT, 0, 0, 0
        db 0, song_music >> 8, song_music & 0xFF, 0
        db 0, song_arpeggio >> 8, song_arpeggio & 0xFF, 0
        db 0, song_note >> 8, song_note & 0xFF, 0
        db 0, song_sampled >> 8, song_sampled & 0xFF, 0
        db 0, song_glide >> 8, song_glide & 0xFF, 0
        ds 4 * (SONG_COUNT - 5), 0

; Samples. Voice samples: bank, start, loop, end (little-endian), then 60 less the notes added
; to every note played with it (60: note 60 plays one step a sample, a 64-sample period at
; 375.6 Hz). Sampled sounds: bank, spare, start, end, two spare. Records 0-2 repeat up to 59,
; as many as made-up items may name.
three_samples: macro
        db 0                            ; 0: the sine page
        dw 0x0000, 0x0000, TONE_LENGTH
        db 60
        db 1                            ; 1: the square page
        dw 0x0000, 0x0000, TONE_LENGTH
        db 60
        db 0, 0                         ; 2: a sampled sound of 0x400 bytes
        dw 0x0000, 0x0400
        db 0, 0
        endm

; Instruments: sample (bit 15: given back with a key-on after an effect), fine tune, attack,
; decay, sustain entry, sustain-decay and release indices (an index i takes i + 1 steps).
; Records 0-2 repeat up to 59 likewise.
three_instruments: macro
        db 0x00, 0x80, 0, 1, 8, 40, 63, 4       ; 0: sine lead
        db 0x01, 0x80, 0, 0, 4, 48, 63, 2       ; 1: square bass
        db 0x01, 0x00, 0, 0, 2, 32, 31, 8       ; 2: plain square
        endm

twenty: macro records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        records
        endm

sample_table:
        twenty three_samples
instruments:
        twenty three_instruments

; Music: track pointers for voices 0-15, big-endian, from the kind byte.
song_music:
        db 0x00
        db (music_melody - song_music) >> 8, (music_melody - song_music) & 0xFF
        db (music_bass - song_music) >> 8, (music_bass - song_music) & 0xFF
        ds 28, 0
; Voice 0, left: C5 E5 G5 E5 for ever. Notes 0xA0: unit velocity, full attack.
music_melody:
        db 0xC1, 0x01, 0x00             ; tempo: one time unit a step
        db 0xC4, 0                      ; sine lead
        db 0xC6, 4                      ; channel volume: the unit
        db 0xC7, 0x00                   ; pan: left
        db 0xD0                         ; mark 0
        db 0xA0, 72, 12, 16             ; note, gate, time
        db 0xA0, 76, 12, 16
        db 0xA0, 79, 12, 16
        db 0xA0, 76, 12, 16
        db 0xD4, 0                      ; back to mark 0 for ever
; Voice 1, right: C3 twice, G2 twice, for ever.
music_bass:
        db 0xC4, 1                      ; square bass
        db 0xC6, 4
        db 0xC7, 0x7F                   ; pan: right
        db 0xD0
        db 0xD1
        db 0xA0, 48, 12, 16
        db 0xD5, 1                      ; to mark 1 once more
        db 0xD2
        db 0xA0, 43, 12, 16
        db 0xD6, 1
        db 0xD4, 0

; Effect of priority 5 on voice 2: a rising arpeggio with vibrato at its own tempo.
song_arpeggio:
        db 0x05
        ds 4, 0
        db (effect_arpeggio - song_arpeggio) >> 8, (effect_arpeggio - song_arpeggio) & 0xFF
        ds 26, 0
effect_arpeggio:
        db 0xC1, 0x00, 0xC0             ; its own tempo: 3/4 unit a step
        db 0xC4, 2                      ; plain square
        db 0xC6, 4
        db 0xE1, 16                     ; LFO
        db 0xC5, 8                      ; vibrato: a quarter semitone
        db 0xA0, 84, 6, 8
        db 0xA0, 88, 6, 8
        db 0xA0, 91, 6, 8
        db 0xA0, 96, 10, 16
        db 0xFF

; Single note on voice 3: priority 4, 48 steps, released after 32, volume entry 0x30,
; instrument 0 of table 0 (bit 15), note G5, no pitch offset.
song_note:
        db 0x83, 0x04, 0x00, 48, 0x00, 32, 0x30, 0x80, 0x00, 79, 0x00

; Sampled sound on slot 0: priority 3, volume entry 0x20, sample 2.
song_sampled:
        db 0x90, 0x03, 0x20, 0x00, 0x02

; Effect of priority 6 on voice 2: a note that glides down an octave.
song_glide:
        db 0x06
        ds 4, 0
        db (effect_glide - song_glide) >> 8, (effect_glide - song_glide) & 0xFF
        ds 26, 0
effect_glide:
        db 0xC1, 0x01, 0x00
        db 0xC4, 2
        db 0xC6, 4
        db 0xC9, 0x60                   ; portamento: 0xC0 a step
        db 0xA0, 84, 4, 4
        db 0xA0, 72, 12, 16
        db 0xFF

        defm "VTRL TEST SOUND PROGRAM"
