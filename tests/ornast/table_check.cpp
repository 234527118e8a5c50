// Checks the block tables linked into this program against the program they were made from:
// rows sorted with no address twice, every row's routine accepts its address, and every range
// runs exactly over whole instructions of its block, from its start to its end.
// Usage: table_check PROGRAM.bin
#include <cstdio>
#include <string>
#include <vector>

#include "board/m68k.h"
#include "tools/ornast/m68k_decode.h"
#include "tools/ornast/program_image.h"
#include "translated/block_lookup.h"

namespace {

int failures = 0;

void fail(const char* what, uint32_t address) {
    if (++failures <= 20) std::printf("row at %06X: %s\n", address, what);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: table_check PROGRAM.bin\n");
        return 2;
    }
    ornast::ProgramImage image;
    std::string error;
    if (!ornast::read_program_binary(argv[1], image, error)) {
        std::fprintf(stderr, "table_check: %s\n", error.c_str());
        return 2;
    }
    const auto& entries = korvex::BlockEntries;
    const auto& ranges = korvex::BlockRanges;
    if (entries.count == 0 || ranges.count != entries.count) {
        std::printf("%llu entry rows and %llu range rows\n", (unsigned long long)entries.count,
                    (unsigned long long)ranges.count);
        return 1;
    }
    for (uint64_t i = 0; i < entries.count; ++i) {
        const korvex::BlockEntry& entry = entries.rows[i];
        const korvex::BlockRange& range = ranges.rows[i];
        uint32_t address = entry.address;
        if (address & 1) fail("odd address", address);
        if (i > 0 && entries.rows[i - 1].address >= address) fail("not above the row before", address);
        if (range.start != address) fail("range starts elsewhere", address);
        if (range.end <= range.start || (range.end & 1)) fail("range end not even and above its start", address);
        if (!accepts(entry.routine, address)) fail("its routine does not yield there", address);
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
        if (at != range.end) fail("range does not end at an instruction boundary", address);
    }
    if (failures) {
        std::printf("%d faults in %llu rows\n", failures, (unsigned long long)entries.count);
        return 1;
    }
    std::printf("%llu rows hold\n", (unsigned long long)entries.count);
    return 0;
}
