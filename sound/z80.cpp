#include "sound/z80.h"

#include "board/state_stream.h"

namespace korvex {

void Z80::Reset() {
    a = f = b = c = d = e = h = l = 0xFF;
    sp = 0xFFFF;
    pc = 0;
    i = r = 0;
    iff1 = iff2 = halted = im = 0;
    irq = 0;
    ei_delay = 0;
    call_depth = 0;
}

uint8_t Z80::Fetch8() {
    uint16_t address = pc;
    pc = uint16_t(pc + 1);
    return bus->Read(address);
}

void Z80::Execute(uint8_t opcode, int prefix) {
    (void)opcode;
    (void)prefix;
    instruction_cycles += 4;
}

uint32_t Z80::AcceptInterrupt() {
    if (!irq || !iff1 || ei_delay) return 0;
    irq = 0;
    r = uint8_t(r + 1);
    iff1 = iff2 = halted = 0;
    sp = uint16_t(sp - 2);
    bus->Write(sp, uint8_t(pc));
    bus->Write(uint16_t(sp + 1), uint8_t(pc >> 8));
    if (im == 2) {
        uint16_t vector = uint16_t(i * 256 + 0xFF);
        pc = uint16_t(bus->Read(vector) | (bus->Read(uint16_t(vector + 1)) << 8));
        return 19;
    }
    pc = 0x38;
    return 13;
}

void Z80::Serialize(StateStream& stream) { stream.Tag(MakeTag('Z', '8', '0', ' ')); }

}  // namespace korvex
