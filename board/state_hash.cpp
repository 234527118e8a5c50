/*
 * Folds machine state into one zlib CRC32, each piece chained onto the last in a fixed order, so
 * reordering changes every hash. Unless the scope is PictureOnly, it takes the 68000 registers,
 * status and cycles, the three RAM areas, and the video and output registers. It also takes either
 * shared RAM without byte 5 (Game) or all of it with Z80 RAM and Z80 state. The picture always
 * comes last.
 */
#include "board/state_hash.h"

#include <cstring>

#include <zlib.h>

#include "board/machine.h"

namespace korvex {

namespace {

uint32_t Crc(uint32_t crc, const void* data, size_t size) {
    return uint32_t(crc32(crc, static_cast<const Bytef*>(data), uInt(size)));
}

// Registers are copied into byte arrays first, so the hash follows this listed order rather than
// the Z80 struct's layout.
uint32_t HashZ80(uint32_t crc, const Z80& z) {
    const uint8_t registers[16] = {z.b,  z.c,  z.d,  z.e,  z.h,  z.l,  z.spare,  z.a,
                                   z.b2, z.c2, z.d2, z.e2, z.h2, z.l2, z.spare2, z.a2};
    crc = Crc(crc, registers, sizeof(registers));
    // PC, SP, IX, IY, then F + F' x 65536 as one 32-bit value, then R as 16 bits.
    uint8_t record[14];
    const uint16_t words[4] = {z.pc, z.sp, z.ix, z.iy};
    // F sits in the low half and F' starts at bit 16.
    const uint32_t flags = z.f + uint32_t(z.f2) * 65536;
    const uint16_t refresh = z.r;
    std::memcpy(record, words, 8);
    std::memcpy(record + 8, &flags, 4);
    std::memcpy(record + 12, &refresh, 2);
    crc = Crc(crc, record, sizeof(record));
    return Crc(crc, &z.cycles, sizeof(z.cycles));
}

}  // namespace

uint32_t StateHash(const Machine& m, HashScope scope) {
    uint32_t crc = 0;
    if (scope != HashScope::PictureOnly) {
        const M68K& cpu = m.m68k;
        crc = Crc(crc, cpu.d, sizeof(cpu.d));
        crc = Crc(crc, cpu.a, sizeof(cpu.a));
        crc = Crc(crc, &cpu.pc, sizeof(cpu.pc));
        const uint16_t status = cpu.StatusRegister();
        crc = Crc(crc, &status, sizeof(status));
        crc = Crc(crc, &cpu.cycles, sizeof(cpu.cycles));
        crc = Crc(crc, m.work_ram.data(), m.work_ram.size());
        crc = Crc(crc, m.graphics_ram.data(), m.graphics_ram.size());
        crc = Crc(crc, m.object_ram.data(), m.object_ram.size());
        if (scope == HashScope::Game) {
            // Byte 5 is skipped, so in Game scope a change there leaves the hash unchanged.
            crc = Crc(crc, m.shared_ram, 5);
            crc = Crc(crc, m.shared_ram + 6, sizeof(m.shared_ram) - 6);
        } else {
            crc = Crc(crc, m.shared_ram, sizeof(m.shared_ram));
            crc = Crc(crc, m.z80_ram, sizeof(m.z80_ram));
            crc = HashZ80(crc, m.z80);
        }
        crc = Crc(crc, m.video_regs_a, sizeof(m.video_regs_a));
        crc = Crc(crc, m.video_regs_b, sizeof(m.video_regs_b));
        crc = Crc(crc, m.output_regs, sizeof(m.output_regs));
    }
    return Crc(crc, m.picture.data(), size_t(m.line_pitch) * Machine::kPictureHeight * sizeof(uint32_t));
}

}  // namespace korvex
