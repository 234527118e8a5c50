/*
 * Out-of-line Z80 routines for reset, the save-state chunk, the two register exchanges and
 * interrupt entry, built on the header's inline bus and stack helpers.
 */
#include "sound/z80.h"

#include <utility>

#include "board/state_stream.h"
#include "sound/z80_flags.h"

namespace korvex {

void Z80::Reset() {
    // IX, IY, the alternate set and cycles keep their values across Reset.
    b = c = d = e = h = l = spare = a = 0xFF;
    f = 0xFF;
    sp = 0xFFFF;
    pc = 0;
    i = r = 0;
    iff1 = iff2 = halted = im = 0;
    call_depth = 0;
    irq = 0;
    ei_delay = 0;
}

// The 'Z80 ' chunk: 46 bytes, registers in context order, numbers little-endian.
void Z80::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('Z', '8', '0', ' '));
    // The order of these Value calls fixes the byte layout of the chunk.
    for (uint8_t* field : {&b, &c, &d, &e, &h, &l, &spare, &a, &f, &b2, &c2, &d2, &e2, &h2, &l2, &spare2, &a2, &f2})
        stream.Value(*field);
    stream.Value(ix);
    stream.Value(iy);
    stream.Value(sp);
    stream.Value(pc);
    for (uint8_t* field : {&i, &r, &iff1, &iff2, &halted, &im, &irq, &ei_delay}) stream.Value(*field);
    stream.Value(cycles);
}

void Z80::ExAF() {
    std::swap(a, a2);
    std::swap(f, f2);
}

void Z80::Exx() {
    std::swap(b, b2);
    std::swap(c, c2);
    std::swap(d, d2);
    std::swap(e, e2);
    std::swap(h, h2);
    std::swap(l, l2);
}

uint32_t Z80::TakeInterrupt() {
    irq = 0;
    r = uint8_t(r + 1);
    iff1 = iff2 = 0;
    halted = 0;
    Push(pc);
    // Mode 2 reads its vector word at I*256+0xFF, so I=0x12 reads 0x12FF and 0x1300; modes 0 and 1
    // both jump to 0x0038. The values returned are the cycles the entry takes.
    if (im == 2) {
        pc = Read16(uint16_t(i * 256 + 0xFF));
        return 19;
    }
    pc = 0x0038;
    return 13;
}

}  // namespace korvex
