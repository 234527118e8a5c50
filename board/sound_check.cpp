/*
 * In the sound check mode, checks the sound driver against the emulated Z80. After each stretch of
 * sound, CompareSoundWrites pairs the two sides' chip writes in order and removes the matched
 * pairs. When sound_gaps is set, it also sums their times per Z80 write address. A differing pair,
 * a lead of over 1024 unmatched writes, or writes left after FinishSoundCheck's settling frame
 * goes to ReportSoundDifference, which prints context and exits with status 3.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/machine.h"

namespace korvex {

namespace {

constexpr size_t kHistoryLength = 24;
// One side may run ahead while the other works through the same step; a lead this long means
// the other side has stopped writing.
constexpr size_t kPendingLimit = 1024;
// At the end of a check run the side behind gets up to a frame of sound to catch up.
constexpr int kSettleLines = 262;
constexpr uint32_t kZ80CyclesPerLine = 512;

void PrintBytes(const uint8_t* bytes, size_t count) {
    for (size_t k = 0; k < count; ++k) std::fprintf(stderr, "%s%02X", k % 8 == 0 ? "  " : " ", bytes[k]);
    std::fprintf(stderr, "\n");
}

// Which side has writes the other never made, and how many.
struct Lead {
    std::string ahead, behind;
    size_t writes;
};

// The larger count is ahead by the difference: 1030 Z80 writes against 0 gives Z80 ahead by 1030.
Lead LeadOf(size_t z80, size_t driver) {
    return z80 > driver ? Lead{"Z80", "driver", z80 - driver} : Lead{"driver", "Z80", driver - z80};
}

}  // namespace

// The first pair of chip writes that differ ends the run with a report around it. Index i may
// lie past the end of one list: that side has no write there at all; `why` then says how the
// two sides came apart.
void Machine::ReportSoundDifference(size_t i, const std::string& why) {
    std::fprintf(stderr, "sound driver differs from the Z80 at chip write %llu (frame %llu)\n",
                 static_cast<unsigned long long>(compared_chip_writes + i),
                 static_cast<unsigned long long>(frame_count));
    // The writes matched before i in this call join the history, so the before line runs right up
    // to the difference.
    compared_history.insert(compared_history.end(), z80_writes.begin(),
                            z80_writes.begin() + long(std::min(i, z80_writes.size())));
    std::fprintf(stderr, "  before:");
    for (const auto& w : compared_history) std::fprintf(stderr, " %02X=%04X@%04X", w.reg, w.value, w.address);
    std::fprintf(stderr, "\n");
    // Shows up to six writes before i and nine after, with > marking i; a shorter side shows what
    // it has.
    size_t first = i > 6 ? i - 6 : 0;
    std::fprintf(stderr, "  %-7s", "Z80:");
    for (size_t k = first; k < std::min(i + 10, z80_writes.size()); ++k)
        std::fprintf(stderr, "%s%02X=%04X@%04X", k == i ? " >" : " ", z80_writes[k].reg, z80_writes[k].value,
                     z80_writes[k].address);
    std::fprintf(stderr, "\n  %-7s", "driver:");
    for (size_t k = first; k < std::min(i + 10, driver_writes.size()); ++k)
        std::fprintf(stderr, "%s%02X=%04X", k == i ? " >" : " ", driver_writes[k].reg, driver_writes[k].value);
    std::fprintf(stderr, "\n");
    // Index i lies within at least one list; the Z80's write is used when it has one.
    uint8_t reg = i < z80_writes.size() ? z80_writes[i].reg : driver_writes[i].reg;
    // Registers below 0x80 go eight to a voice, so 0x13 gives voice 2; from 0x80 the low four bits
    // name it, so 0x85 gives 5.
    unsigned voice = reg < 0x80 ? reg >> 3 : reg & 0x0F;
    if (sound_driver) sound_driver->DumpState(voice);
    std::fprintf(stderr, "  Z80 %s %u:", "effect", voice);
    // Each voice has a 104-byte block in each area: voice 2's effect block starts at 0x200 + 208 =
    // 0x2D0.
    PrintBytes(z80_ram + 0x200 + 104 * voice, 104);
    std::fprintf(stderr, "  Z80 %s %u:", "music", voice);
    PrintBytes(z80_ram + 0x880 + 104 * voice, 104);
    for (unsigned slot = 0; slot < 3; ++slot) {
        std::fprintf(stderr, "  Z80 ADPCM %u:", slot);
        PrintBytes(z80_ram + 0xF00 + 24 * slot, 24);
    }
    std::fprintf(stderr, "  Z80 stereo %02X\n", z80_ram[0x008]);
    if (!why.empty()) std::fprintf(stderr, "  %s\n", why.c_str());
    // The report ends the whole program; the caller never resumes.
    std::exit(3);
}

void Machine::CompareSoundWrites() {
    size_t n = std::min(z80_writes.size(), driver_writes.size());
    for (size_t i = 0; i < n; ++i) {
        const ChipWrite& mine = z80_writes[i];
        const ChipWrite& drivers = driver_writes[i];
        // Only register and value must agree; address and time feed the gap sums below.
        if (mine.reg != drivers.reg || mine.value != drivers.value) ReportSoundDifference(i);
        if (sound_gaps) {
            SoundGap& gap = (*sound_gaps)[mine.address];
            gap.count += 1;
            gap.z80_cycles += mine.time;
            gap.driver_cycles += drivers.time;
        }
    }
    compared_history.insert(compared_history.end(), z80_writes.begin(), z80_writes.begin() + long(n));
    if (compared_history.size() > kHistoryLength)
        compared_history.erase(compared_history.begin(), compared_history.end() - long(kHistoryLength));
    compared_chip_writes += n;
    z80_writes.erase(z80_writes.begin(), z80_writes.begin() + long(n));
    driver_writes.erase(driver_writes.begin(), driver_writes.begin() + long(n));
    // Matched pairs are gone, so only one list can hold writes here; past 1024, the other side is
    // taken to have stopped.
    if (std::max(z80_writes.size(), driver_writes.size()) <= kPendingLimit) return;
    const Lead lead = LeadOf(z80_writes.size(), driver_writes.size());
    ReportSoundDifference(0, "the " + lead.ahead + " ran more than 1,024 writes ahead of the " + lead.behind);
}

void Machine::FinishSoundCheck() {
    if (sound_mode != kSoundCheck) return;
    // Runs up to 262 lines, stopping early once both lists are empty.
    for (int l = 0; l < kSettleLines && (!z80_writes.empty() || !driver_writes.empty()); ++l)
        RunSound(kZ80CyclesPerLine);
    if (z80_writes.empty() && driver_writes.empty()) return;
    const Lead lead = LeadOf(z80_writes.size(), driver_writes.size());
    ReportSoundDifference(0, "the " + lead.behind + " stopped writing: the " + lead.ahead + " made " +
                                 std::to_string(lead.writes) + " writes more by the end of the run");
}

void Machine::SoundGapsReport() {
    if (!sound_gaps) return;
    uint64_t z80_total = 0, driver_total = 0;
    for (const auto& [address, gap] : *sound_gaps) {
        std::fprintf(stderr, "  write at %04X: %8llu times, Z80 %6llu cycles on average, driver %6llu\n", address,
                     static_cast<unsigned long long>(gap.count),
                     static_cast<unsigned long long>(gap.z80_cycles / gap.count),
                     static_cast<unsigned long long>(gap.driver_cycles / gap.count));
        z80_total += gap.z80_cycles;
        driver_total += gap.driver_cycles;
    }
    // Gives driver cycles as a share of Z80 cycles: 300 against 400 prints 75.0%. A zero Z80 total
    // divides by 1.
    double percent = sound_gaps->empty() ? 0.0 : double(driver_total) * 100.0 / double(z80_total ? z80_total : 1);
    std::fprintf(stderr, "  in all: Z80 %llu cycles, driver %llu (%.1f%%)\n",
                 static_cast<unsigned long long>(z80_total), static_cast<unsigned long long>(driver_total), percent);
}

}  // namespace korvex
