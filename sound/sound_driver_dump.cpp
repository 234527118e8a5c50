/*
 * Prints the driver's ADPCM slots and one voice's effect and music tracks to standard error, one
 * line each, with most fields in hexadecimal. DumpState writes the slot lines first, then the
 * effect track, then the music track.
 */
#include <cstdio>

#include "sound/sound_driver.h"

namespace korvex {

namespace {

void DumpSlot(unsigned n, const AdpcmSlot& s) {
    // The signed pan speeds are printed as their 16-bit patterns, so -1 shows as FFFF.
    std::fprintf(stderr,
                 "  driver ADPCM %d: starting %02X repeats %02X priority %02X left %04X length %04X volume %04X "
                 "bank %02X start %04X end %04X pan mode %02X at %04X step %02X target %02X speed %04X %04X "
                 "delay %u\n",
                 int(n), s.starting, s.repeats, s.priority, s.left, s.length, s.volume, s.bank, s.start, s.end,
                 s.pan.mode, s.pan.at, s.pan.step, s.pan.target, unsigned(uint16_t(s.pan.speed)),
                 unsigned(uint16_t(s.pan.second_speed)), unsigned(s.delay));
}

// stereo is the driver-wide state field, repeated on each track line.
void DumpTrack(const char* kind, unsigned voice, const SoundTrack& t, uint8_t stereo) {
    std::fprintf(stderr,
                 "  driver %s %u: state %02X priority %02X time %08X gate %08X place %06X flags %02X pan mode %02X "
                 "at %04X step %02X target %02X speed %04X %04X delay %u envelope %u level %04X volume %04X "
                 "stereo %02X\n",
                 kind, voice, t.state, t.priority, unsigned(t.time), unsigned(t.gate), unsigned(t.place), t.flags,
                 t.pan.mode, t.pan.at, t.pan.step, t.pan.target, unsigned(uint16_t(t.pan.speed)),
                 unsigned(uint16_t(t.pan.second_speed)), unsigned(t.delay), unsigned(t.envelope), t.envelope_level,
                 t.volume, stereo);
}

}  // namespace

// What the sound check prints beside the Z80 program's own state when the two differ.
void SoundDriver::DumpState(unsigned voice) const {
    for (unsigned n = 0; n < SoundDriverState::kAdpcmSlots; ++n) DumpSlot(n, state.adpcm[n]);
    // The voice is masked to 0-15, as CurrentVoice does.
    unsigned v = voice & 15;
    DumpTrack("effect", v, state.effect[v], state.stereo);
    DumpTrack("music", v, state.music[v], state.stereo);
}

}  // namespace korvex
