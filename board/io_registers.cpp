/*
 * Machine::ReadIo and WriteIo try the address against each area in a fixed order: shared RAM,
 * output registers, aux RAM, object RAM, the two register blocks with address bit 14 ignored, then
 * the single ports. Anything left is reported and reads as 0xFFFF. Writes carry a byte mask, so
 * each area changes only the lanes written. Block B reads are worked out from machine state (a
 * product, the raster beam, the counters). Writes to block B, block A's palette register and the
 * EEPROM/sound port act on the raster reloads, the palette, the EEPROM lines and the sound CPU.
 */
#include <cstdio>
#include <cstdlib>

#include "board/machine.h"

namespace korvex {

// The 68000's register windows, inputs, EEPROM and sound lines, and the small RAMs
// that sit between them. Everything the hot ranges of the map do not serve lands here.
namespace {

constexpr uint32_t kOutputRegsStart = 0x400000;
constexpr uint32_t kSharedRamStart = 0x618000;  // odd bytes only
constexpr uint32_t kAuxRamStart = 0x660000;
constexpr uint32_t kObjectSelectedStart = 0x700000;  // write-only: the bank the object bank selects
constexpr uint32_t kObjectOtherStart = 0x708000;     // the other bank, mirrored four times
constexpr uint32_t kObjectOtherSize = 0x8000;
constexpr uint32_t kObjectBankSize = 0x2000;
constexpr uint32_t kObjectOffsetMask = 0x1FFE;

// Both register blocks answer with and without address bit 14.
constexpr uint32_t kRegisterMirrorBit = 0x4000;
constexpr uint32_t kBlockAStart = 0x800100;
constexpr uint32_t kBlockBStart = 0x800140;
constexpr uint32_t kBlockSize = 0x40;

constexpr uint32_t kInputWord0 = 0x804000;
constexpr uint32_t kInputWord1 = 0x804010;
constexpr uint32_t kSystemWord = 0x804020;
constexpr uint32_t kBoardIdWord = 0x804030;
constexpr uint32_t kEepromSoundPort = 0x804040;
constexpr uint32_t kIgnoredPort = 0x8040A0;
constexpr uint32_t kAllOnesPort0 = 0x8040B0;
constexpr uint32_t kAllOnesPort1 = 0x8040B2;
constexpr uint32_t kObjectBankPort = 0x8040E0;
constexpr uint32_t kIgnoredAuxPort = 0x664000;

constexpr uint16_t kBoardId = 0xE021;
constexpr uint16_t kHighLane = 0xFF00, kLowLane = 0x00FF;

// Block B register numbers.
constexpr uint32_t kProductLow = 2, kProductHigh = 3, kRasterPosition = 7, kRaster1 = 8, kRaster2 = 9;
constexpr uint32_t kPaletteRegister = 5;  // block A
constexpr uint16_t kRasterLineMask = 0x1FF;
constexpr uint16_t kRasterLoadNow = 0x8000;

// Pressed bits of the players' words (a pressed control reads 0 on the board).
constexpr uint16_t kStart = 0x400, kCoin = 0x800, kHeavyKick = 0x200;

constexpr uint32_t kSoundModeZ80 = 0, kSoundModeCheck = 2;

constexpr int kUnmappedReportBudget = 200;

// The unsigned subtraction wraps an address below start to a large value, so one compare checks
// both ends.
inline bool InRange(uint32_t address, uint32_t start, uint32_t size) { return address - start < size; }

// Big-endian: the even byte is the high half of the word.
inline uint16_t WordAt(const uint8_t* bytes) { return uint16_t((bytes[0] << 8) | bytes[1]); }

// A memory written lane by lane: high byte to the even offset, low byte to the odd one.
inline void WriteLanes(uint8_t* bytes, uint16_t value, uint16_t mask) {
    if ((mask & kHighLane) != 0) bytes[0] = uint8_t(value >> 8);
    if ((mask & kLowLane) != 0) bytes[1] = uint8_t(value);
}

inline void Merge(uint16_t& reg, uint16_t value, uint16_t mask) { reg = uint16_t((reg & ~mask) | (value & mask)); }

// Bits 0-6 of p1 fill the low byte and of p2 the high byte, then all is inverted so a pressed
// control reads 0: p1_bits 0x01 reads 0xFFFE.
uint16_t InputWord0(uint16_t p1, uint16_t p2) { return uint16_t(~(((p2 & 0x7F) << 8) | (p1 & 0x7F))); }

// p1 bits 7-9 land in bits 0-2 and p2 bits 7-8 in bits 4-5, inverted likewise.
uint16_t InputWord1(uint16_t p1, uint16_t p2) { return uint16_t(~(((p2 >> 3) & 0x30) | ((p1 >> 7) & 7))); }

uint16_t SystemWord(Machine const& m) {
    struct Line {
        bool active;
        uint16_t bit;
    };
    Line const lines[] = {
        {m.test_switch != 0, 0x0002},           {m.service_switch != 0, 0x0004},
        {(m.p1_bits & kStart) != 0, 0x0100},    {(m.p2_bits & kStart) != 0, 0x0200},
        {(m.p1_bits & kCoin) != 0, 0x1000},     {(m.p2_bits & kCoin) != 0, 0x2000},
        {(m.p2_bits & kHeavyKick) != 0, 0x4000},
    };
    // Bit 0 carries the EEPROM's data out. Every active line clears its own bit: the test switch
    // on with data out 1 reads 0xFFFD.
    uint16_t word = 0xFFFE | (m.eeprom.data_out & 1);
    for (Line const& line : lines)
        if (line.active) word &= uint16_t(~line.bit);
    return word;
}

// Where the raster beam is: the programmed position less the cycles run in this line, in 4-cycle units.
uint16_t RasterReadback(Machine const& m) {
    // The line's start is line_end less 1024 cycles per speed step. The beam is the position less
    // elapsed/4: position 100 after 200 cycles gives 50, read as 100 in bits 1-8 with bit 0 kept
    // from the register. A negative position wraps, -1 reading 0x1FE.
    uint64_t line_length = uint64_t(int64_t(m.speed_factor)) * 1024;
    int32_t elapsed = int32_t(uint32_t(m.m68k.cycles - (m.line_end - line_length)));
    int32_t position = int32_t(m.raster_position_in_use) - elapsed / 4;
    return uint16_t(((uint32_t(position) * 2) & 0x1FE) | (m.video_regs_b[kRasterPosition] & 1));
}

uint16_t ReadBlockB(Machine const& m, uint32_t reg) {
    // A 16 by 16 bit product of registers 0 and 1, read back as two halves.
    uint32_t product = uint32_t(m.video_regs_b[0]) * m.video_regs_b[1];
    switch (reg) {
        case kProductLow: return uint16_t(product);
        case kProductHigh: return uint16_t(product >> 16);
        case kRasterPosition: return RasterReadback(m);
        case kRaster1: return m.raster_counter1 & kRasterLineMask;
        case kRaster2: return m.raster_counter2 & kRasterLineMask;
        // Every other register reads 0xFFFF whatever was stored there.
        default: return 0xFFFF;
    }
}

void WriteBlockB(Machine& m, uint32_t reg, uint16_t value, uint16_t mask) {
    // Every register keeps the merged value, including those with no side effect.
    uint16_t& stored = m.video_regs_b[reg];
    Merge(stored, value, mask);
    switch (reg) {
        case kRasterPosition:
            // Bits 1-8 are the position, counted from the line's start in 4-cycle units when
            // RunLine splits the line.
            m.raster_position = (stored >> 1) & 0xFF;
            break;
        case kRaster1:
            m.raster_reload1 = stored & kRasterLineMask;
            if ((stored & kRasterLoadNow) != 0) m.raster_counter1 = m.raster_reload1;
            break;
        case kRaster2:
            m.raster_reload2 = stored & kRasterLineMask;
            if ((stored & kRasterLoadNow) != 0) m.raster_counter2 = m.raster_reload2;
            break;
        default:
            break;
    }
}

// The run line's rising edge starts the sound CPU from reset, and the driver with it when it stands in.
void StartSoundCpu(Machine& m) {
    m.z80.Reset();
    // In the plain Z80 mode the driver is left alone. In any other mode it is reset too, with
    // follow set only in the check mode.
    if (m.sound_driver && m.sound_mode != kSoundModeZ80) {
        m.sound_driver->follow = m.sound_mode == kSoundModeCheck;
        m.sound_driver->Reset();
    }
}

// High byte: EEPROM chip select (bit 14), clock (13), data in (12). Low byte: sound CPU run (bit 3).
void WriteEepromSoundPort(Machine& m, uint16_t value, uint16_t mask) {
    // Every high-lane write passes the lines on, and the chip finds clock edges by comparing with
    // its last clock level.
    if ((mask & kHighLane) != 0) m.eeprom.SetLines((value >> 14) & 1, (value >> 13) & 1, (value >> 12) & 1);
    if ((mask & kLowLane) != 0) {
        uint8_t run = (value >> 3) & 1;
        // Only a 0 to 1 change resets; holding the bit at 1 does nothing more, and writing 0 just
        // records it.
        if (run != 0 && m.sound_cpu_running == 0) StartSoundCpu(m);
        m.sound_cpu_running = run;
    }
}

// bank & 1 keeps the pointer inside the two 0x2000-byte halves of object RAM.
uint8_t* ObjectBank(Machine& m, uint32_t bank) { return m.object_ram.data() + (bank & 1) * kObjectBankSize; }

// One budget for the whole process; the switch is looked up at the first unmapped access.
int unmapped_reports_left = -1;

void ReportUnmapped(char const* kind, uint32_t address, uint32_t pc) {
    // -1 means not yet looked up. With KORVEX_UNMAPPED set, 200 reports are printed; without it
    // the budget is 0 and nothing is.
    if (unmapped_reports_left < 0)
        unmapped_reports_left = std::getenv("KORVEX_UNMAPPED") != nullptr ? kUnmappedReportBudget : 0;
    if (unmapped_reports_left == 0) return;
    unmapped_reports_left--;
    std::fprintf(stderr, "%s of %06X (pc %06X): nothing there\n", kind, unsigned(address), unsigned(pc));
}

}  // namespace

uint16_t Machine::ReadIo(uint32_t address) {
    if (InRange(address, kSharedRamStart, kSharedRamSize * 2))
        return uint16_t(0xFF00 | shared_ram[(address - kSharedRamStart) >> 1]);
    if (InRange(address, kOutputRegsStart, sizeof(output_regs))) return output_regs[(address - kOutputRegsStart) >> 1];
    if (InRange(address, kAuxRamStart, kAuxRamSize)) return WordAt(aux_ram.data() + ((address - kAuxRamStart) & ~1u));
    // The mask folds the 0x8000 window onto one bank and drops bit 0: 0x708004 and 0x70A004 both
    // reach offset 4.
    if (InRange(address, kObjectOtherStart, kObjectOtherSize))
        return WordAt(ObjectBank(*this, object_bank ^ 1) + (address & kObjectOffsetMask));
    // Clearing bit 14 makes 0x804100 reach block A at 0x800100. The ports below have bit 14 set,
    // so they are matched on the full address.
    uint32_t window = address & ~kRegisterMirrorBit;
    // 0x80014E gives (0x14E >> 1) & 31 = 7, the raster position register.
    if (InRange(window, kBlockBStart, kBlockSize)) return ReadBlockB(*this, (window >> 1) & 31);
    switch (address) {
        case kInputWord0: return InputWord0(p1_bits, p2_bits);
        case kInputWord1: return InputWord1(p1_bits, p2_bits);
        case kSystemWord: return SystemWord(*this);
        case kBoardIdWord: return kBoardId;
        case kAllOnesPort0:
        case kAllOnesPort1: return 0xFFFF;
        default: break;
    }
    ReportUnmapped("read", address, m68k.pc);
    return 0xFFFF;
}

void Machine::WriteIo(uint32_t address, uint16_t value, uint16_t byte_mask) {
    if (InRange(address, kSharedRamStart, kSharedRamSize * 2)) {
        // The high lane has no storage here and is dropped.
        if ((byte_mask & kLowLane) != 0) shared_ram[(address - kSharedRamStart) >> 1] = uint8_t(value);
        return;
    }
    if (InRange(address, kOutputRegsStart, sizeof(output_regs))) {
        Merge(output_regs[(address - kOutputRegsStart) >> 1], value, byte_mask);
        return;
    }
    if (InRange(address, kAuxRamStart, kAuxRamSize)) {
        WriteLanes(aux_ram.data() + ((address - kAuxRamStart) & ~1u), value, byte_mask);
        return;
    }
    if (InRange(address, kObjectSelectedStart, kObjectBankSize)) {
        WriteLanes(ObjectBank(*this, object_bank) + (address & kObjectOffsetMask), value, byte_mask);
        return;
    }
    if (InRange(address, kObjectOtherStart, kObjectOtherSize)) {
        WriteLanes(ObjectBank(*this, object_bank ^ 1) + (address & kObjectOffsetMask), value, byte_mask);
        return;
    }
    uint32_t window = address & ~kRegisterMirrorBit;
    if (InRange(window, kBlockAStart, kBlockSize)) {
        uint32_t reg = (window >> 1) & 31;
        Merge(video_regs_a[reg], value, byte_mask);
        // Any write to this register rebuilds the palette, even one that leaves its value
        // unchanged.
        if (reg == kPaletteRegister) video.RebuildPalette();
        return;
    }
    if (InRange(window, kBlockBStart, kBlockSize)) {
        WriteBlockB(*this, (window >> 1) & 31, value, byte_mask);
        return;
    }
    switch (address) {
        case kEepromSoundPort: WriteEepromSoundPort(*this, value, byte_mask); return;
        case kObjectBankPort:
            // The bank chooses which half the 0x700000 window writes and the other window shows,
            // and which half RunLine latches as sprites at vblank.
            if ((byte_mask & kLowLane) != 0) object_bank = value & 1;
            return;
        case kIgnoredPort:
        case kIgnoredAuxPort: return;
        default: break;
    }
    ReportUnmapped("write", address, m68k.pc);
}

}  // namespace korvex
