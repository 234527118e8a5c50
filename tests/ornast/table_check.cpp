// Checks the block tables linked into this program against the programs they were made from:
// rows sorted with no address twice, every row's routine accepts its address, and every range
// runs over whole instructions of its block, from its start to its end (its last instruction
// may run over the start of its routine's next block, where the range then ends). 68000 ranges
// are even and may overlap other routines' ranges but never their own routine's; sound ranges
// overlap none and stay below 0x8000.
// Usage: table_check PROGRAM.bin [SOUND.bin]   ("-" for PROGRAM.bin: the build has no 68000 code)
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/m68k.h"
#include "sound/z80.h"
#include "tools/ornast/m68k_decode.h"
#include "tools/ornast/program_image.h"
#include "tools/ornast/z80_decode.h"
#include "translated/block_lookup.h"

namespace {

int failures = 0;

void fail(const char* what, uint32_t address, int digits) {
    if (++failures <= 20) std::printf("row at %0*X: %s\n", digits, address, what);
}

// Called with pc at the row's address and no budget, a routine that has the block yields at
// once and changes nothing; one that lacks it stops the process.
bool accepts(korvex::TranslatedRoutine routine, uint32_t address) {
    korvex::M68K cpu;
    cpu.pc = address;
    cpu.cycles = 100;
    cpu.cycle_limit = 0;
    routine(cpu);
    return cpu.pc == address && cpu.cycles == 100;
}

bool accepts(korvex::TranslatedSoundRoutine routine, uint16_t address) {
    korvex::Z80 z80;
    z80.pc = address;
    z80.cycles = 100;
    z80.cycle_target = 0;
    routine(z80);
    return z80.pc == address && z80.cycles == 100;
}

bool counts_match(uint64_t entries, uint64_t ranges) {
    if (entries != 0 && ranges == entries) return true;
    std::printf("%llu entry rows and %llu range rows\n", (unsigned long long)entries, (unsigned long long)ranges);
    return false;
}

void check_m68k(const ornast::ProgramImage& image) {
    const auto& entries = korvex::BlockEntries;
    const auto& ranges = korvex::BlockRanges;
    if (!counts_match(entries.count, ranges.count)) {
        ++failures;
        return;
    }
    auto fail = [](const char* what, uint32_t address) { ::fail(what, address, 6); };
    std::map<korvex::TranslatedRoutine, std::vector<std::pair<uint32_t, uint32_t>>> routine_ranges;
    for (uint64_t i = 0; i < entries.count; ++i) {
        const korvex::BlockEntry& entry = entries.rows[i];
        const korvex::BlockRange& range = ranges.rows[i];
        uint32_t address = entry.address;
        if (address & 1) fail("odd address", address);
        if (i > 0 && entries.rows[i - 1].address >= address) fail("not above the row before", address);
        if (range.start != address) fail("range starts elsewhere", address);
        if (range.end <= range.start || (range.end & 1)) fail("range end not even and above its start", address);
        if (!accepts(entry.routine, address)) fail("its routine does not yield there", address);
        routine_ranges[entry.routine].emplace_back(range.start, range.end);
        // Whole instructions up to the end, none of them another block of the same routine.
        uint32_t at = address;
        while (at < range.end) {
            if (at != address && korvex::BlockTable().Routine(at) == entry.routine)
                fail("range runs over another block of its routine", address);
            ornast::Instruction in;
            if (!ornast::decode_m68k(image, at, in)) {
                fail("range runs over bytes that are no instruction", address);
                break;
            }
            at = in.next();
        }
        bool cut_at_own_block = at > range.end && korvex::BlockTable().Routine(range.end) == entry.routine;
        if (at != range.end && !cut_at_own_block) fail("range does not end at an instruction boundary", address);
    }
    for (auto& [routine, spans] : routine_ranges) {
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i)
            if (spans[i - 1].second > spans[i].first) fail("range overlaps another of its routine", spans[i - 1].first);
    }
}

void check_z80(const ornast::ProgramImage& image) {
    const auto& entries = korvex::SoundBlockEntries;
    const auto& ranges = korvex::SoundBlockRanges;
    if (!counts_match(entries.count, ranges.count)) {
        ++failures;
        return;
    }
    auto fail = [](const char* what, uint32_t address) { ::fail(what, address, 4); };
    for (uint64_t i = 0; i < entries.count; ++i) {
        const korvex::SoundBlockEntry& entry = entries.rows[i];
        const korvex::SoundBlockRange& range = ranges.rows[i];
        uint16_t address = entry.address;
        if (i > 0 && entries.rows[i - 1].address >= address) fail("not above the row before", address);
        if (i > 0 && ranges.rows[i - 1].end > range.start) fail("overlaps the range before", address);
        if (range.start != address) fail("range starts elsewhere", address);
        if (range.end <= range.start || range.end > 0x8000) fail("range end not above its start and in 0-8000", address);
        if (!accepts(entry.routine, address)) fail("its routine does not yield there", address);
        uint32_t at = address;
        while (at < range.end) {
            ornast::Z80Instruction in;
            if (!ornast::decode_z80(image, uint16_t(at), in)) {
                fail("range runs past the program", address);
                break;
            }
            at += in.length;
        }
        if (at != range.end) fail("range does not end at an instruction boundary", address);
    }
}

bool read_image(const char* path, ornast::ProgramImage& image) {
    std::string error;
    if (ornast::read_program_binary(path, image, error)) return true;
    std::fprintf(stderr, "table_check: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: table_check PROGRAM.bin [SOUND.bin]\n");
        return 2;
    }
    ornast::ProgramImage image, sound;
    bool has_m68k = std::string(argv[1]) != "-";
    if ((has_m68k && !read_image(argv[1], image)) || (argc == 3 && !read_image(argv[2], sound))) return 2;
    if (has_m68k) check_m68k(image);
    if (argc == 3) check_z80(sound);
    if (failures) {
        std::printf("%d faults\n", failures);
        return 1;
    }
    std::printf("%llu 68000 rows and %llu sound rows hold\n", (unsigned long long)korvex::BlockEntries.count,
                (unsigned long long)korvex::SoundBlockEntries.count);
    return 0;
}
