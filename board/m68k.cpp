#include "board/m68k.h"

#include "board/state_stream.h"

namespace korvex {

void M68K::Reset(bool clear_registers) {
    if (clear_registers) {
        pending_level = 0;
        for (auto& r : d) r = 0;
        for (auto& r : a) r = 0;
    }
    a[7] = (uint32_t(bus->Fetch16(0)) << 16) | bus->Fetch16(2);
    other_sp = 0;
    pc = (uint32_t(bus->Fetch16(4)) << 16) | bus->Fetch16(6);
    stopped = 0;
    call_depth = 0;
    c = v = z = n = x = t = 0;
    s = 1;
    mask = 7;
}

}  // namespace korvex

namespace korvex {

void M68K::Serialize(StateStream& stream) { stream.Tag(MakeTag('M', '6', '8', 'K')); }

}  // namespace korvex
