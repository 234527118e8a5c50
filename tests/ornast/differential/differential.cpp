/*
 * Runs one instruction both ways over two simulated address spaces and reports every disagreement
 * as text. Differential owns the program image, a copy of it XORed so that data reads differ from
 * fetches, and two Space buses whose work RAM carries over from run to run. DrawState draws
 * registers, flags and fresh work RAM bytes, and leaves a memory seed. Run then prepares both CPUs
 * from that state and runs the interpreter and the translated routine. Compare checks the
 * registers, work RAM, bytes written through the bus and the filtered bus log.
 */
#include "tests/ornast/differential/differential.h"

#include <cstdio>
#include <cstring>

namespace differential {

namespace {

// Work RAM is the 64 KiB from here to the top of the 24-bit space, indexed by the low 16 bits of
// an address.
constexpr uint32_t kWorkRam = 0xFF0000;
constexpr uint32_t kSentinel = 0xDEADBEEF;  // instruction_address, which only the interpreter sets

// Spreads every input bit over the whole output, so Byte's seed ^ address gives each address a
// fixed, unrelated-looking byte for a given seed.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

// Upper-case hex with no prefix or padding, e.g. 0xFF0010 gives "FF0010"; 24 bytes hold the 16
// digits of any 64-bit value.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

// One access as text, e.g. a word read of 0x1234 at FF0010 with the counter at 500 reads "R
// FF0010=1234 @500".
std::string Describe(const Access& a) {
    return std::string(1, a.kind) + " " + Hex(a.address) + "=" + Hex(a.value) + " @" + std::to_string(a.cycles);
}

}  // namespace

// Clears the write map and the log but keeps work RAM, which Differential keeps equal in both
// spaces. The cpu pointer must be set before any access, since Note reads its cycle counter.
void Space::Reset(uint64_t seed, const korvex::M68K* cpu) {
    seed_ = seed;
    cpu_ = cpu;
    written.clear();
    log.clear();
}

uint8_t Space::Byte(uint32_t address, const std::vector<uint8_t>& below) const {
    // Bits above 23 are dropped first, so 0x01FF0004 reads work RAM byte 4.
    address &= 0xFFFFFF;
    // Work RAM comes first, then the program or image, then bytes the bus wrote, and last a byte
    // drawn from seed and address, which stays the same on every read until written.
    if (address >= kWorkRam) return work_ram[address & 0xFFFF];
    if (address < below.size()) return below[address];
    auto found = written.find(address);
    if (found != written.end()) return found->second;
    return uint8_t(Mix(seed_ ^ address));
}

void Space::Store(uint32_t address, uint8_t value) {
    address &= 0xFFFFFF;
    // A write below the program size is logged by the caller but dropped here, so it shows in the
    // bus log and never in the bytes read back.
    if (address >= kWorkRam) work_ram[address & 0xFFFF] = value;
    else if (address >= program_.size()) written[address] = value;  // the program is read only
}

void Space::Write8(uint32_t address, uint8_t value) {
    // The access is logged before the store, with the counter as the instruction has it at that
    // moment.
    Note('w', address, value);
    Store(address, value);
}

// Big-endian: the high byte goes to the address and the low byte to the next one, which wraps to 0
// after masking when the address is 0xFFFFFF.
void Space::Write16(uint32_t address, uint16_t value) {
    Note('W', address, value);
    Store(address, uint8_t(value >> 8));
    Store(address + 1, uint8_t(value));
}

// Returns the value unchanged, so Read8, Read16 and Fetch16 can log and answer in one expression.
uint32_t Space::Note(char kind, uint32_t address, uint32_t value) {
    log.push_back({kind, address, value, cpu_->cycles});
    return value;
}

// Work RAM counts for reads and writes but not for fetches; the program counts only for reads and
// fetches, so writes aimed at it must still appear in the translated log.
bool Space::Direct(const Access& a) const {
    if (a.address >= kWorkRam) return a.kind != 'f';
    return a.address < program_.size() && (a.kind == 'r' || a.kind == 'R' || a.kind == 'f');
}

// image_ is declared before program_, so it is filled first and program_ copies it. Both Spaces
// hold references to these two vectors, so neither may be reallocated afterwards.
Differential::Differential(std::vector<uint8_t> image) : image_(std::move(image)), program_(image_) {
    // XOR with 0xA5 changes every byte, so a data read served from the image, or a fetch served
    // from the program, gives a different value.
    for (uint8_t& byte : program_) byte ^= 0xA5;
    std::mt19937_64 rng(1);
    for (auto& byte : interpreted_space_.work_ram) byte = uint8_t(rng());
    // The translated space starts as a copy, so the two work RAMs are equal before the first run.
    translated_space_.work_ram = interpreted_space_.work_ram;
}

// Mostly work RAM; else anywhere the bus answers, the program, or the edges where a long
// splits between work RAM and the rest; now and then odd or with bits above 23.
uint32_t Differential::DrawAddress(std::mt19937_64& rng) {
    uint32_t address;
    switch (rng() % 10) {
        // The range 0xFF0100..0xFFFEFF leaves 256 bytes at each end, so the 64 bytes that Freshen
        // touches on either side stay inside work RAM.
        case 0: case 1: case 2: case 3: address = kWorkRam + 0x100 + uint32_t(rng() % 0xFE00); break;
        case 4: case 5: address = 0x100000 + uint32_t(rng() % 0xE00000); break;
        // rng() % program_.size() needs a nonempty program.
        case 6: address = uint32_t(rng() % program_.size()); break;
        // Either 0xFFFFF8..0x1000003, crossing the top of the 24-bit space, or 0xFEFFF8..0xFF0003,
        // crossing the start of work RAM.
        case 7: address = (rng() & 1 ? 0xFFFFF8 : 0xFEFFF8) + uint32_t(rng() % 12); break;
        default: address = kWorkRam + uint32_t(rng() % 0x10000); break;
    }
    // One address in four is made odd, e.g. 0xFF1234 becomes 0xFF1235; one in eight gets random
    // bits 24-31, which Byte and Store drop.
    if (rng() % 4 == 0) address |= 1;
    if (rng() % 8 == 0) address |= uint32_t(rng()) & 0xFF000000u;
    return address;
}

// New bytes in work RAM around an address the instruction may reach, the same in both runs.
void Differential::Freshen(std::mt19937_64& rng, uint32_t address) {
    // Covers 128 bytes, from 64 below the address to 63 above. Bytes whose 24-bit address lies
    // below work RAM are skipped and draw nothing, so the number of draws depends on the address.
    for (int offset = -64; offset < 64; ++offset) {
        uint32_t at = address + uint32_t(offset);
        if ((at & 0xFFFFFF) < kWorkRam) continue;
        uint8_t value = uint8_t(rng());
        interpreted_space_.work_ram[at & 0xFFFF] = value;
        translated_space_.work_ram[at & 0xFFFF] = value;
    }
}

// The order of draws fixes the state for each seed; reordering them changes every state drawn from
// the same seeds.
korvex::M68K Differential::DrawState(uint64_t seed, const std::vector<uint32_t>& fixed_addresses) {
    std::mt19937_64 rng(seed);
    static const uint32_t kEdges[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                                      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFF8000};
    korvex::M68K s;
    for (uint32_t& d : s.d) {
        switch (rng() % 4) {
            case 0: d = kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])]; break;
            // rng() % 64 - 32 spans -32..31 as a 32-bit two's complement value, e.g. a draw of 0
            // gives 0xFFFFFFE0.
            case 1: d = uint32_t(rng() % 64) - 32; break;  // small indexes and shift counts
            default: d = uint32_t(rng()); break;
        }
    }
    for (uint32_t& a : s.a) a = DrawAddress(rng);
    s.other_sp = DrawAddress(rng);
    uint64_t flags = rng();
    // One draw sets all flags: bits 0-4 C, V, Z, N, X, bit 5 S, bit 6 T, bits 7-9 the mask.
    s.c = flags & 1, s.v = flags >> 1 & 1, s.z = flags >> 2 & 1, s.n = flags >> 3 & 1, s.x = flags >> 4 & 1;
    s.s = flags >> 5 & 1, s.t = flags >> 6 & 1, s.mask = uint8_t(flags >> 7 & 7);
    // The counter gets up to 40 bits, and the limit is the largest value, so the limit cannot stop
    // the instruction.
    s.cycles = rng() >> 24;
    s.cycle_limit = ~uint64_t(0);
    // Freshen runs only after every register is drawn, so register values do not depend on how
    // many work RAM bytes were drawn.
    for (uint32_t a : s.a) Freshen(rng, a);
    Freshen(rng, s.other_sp);
    for (uint32_t address : fixed_addresses) Freshen(rng, address);
    // Drawn last, after every Freshen; MemorySeed hands it to the caller for Run.
    memory_seed_ = rng();
    return s;
}

void Differential::Prepare(korvex::M68K& cpu, const korvex::M68K& state, Space& space, uint64_t memory_seed) {
    // Both CPUs get the same state; the bus and memory pointers are then pointed at this run's
    // space and at the two program copies.
    cpu = state;
    cpu.bus = &space;
    cpu.work_ram = space.work_ram.data();
    cpu.program = program_.data();
    cpu.program_image = image_.data();
    cpu.program_size = uint32_t(program_.size());
    // Reset before every run, so a value left from the previous run cannot count as a hand-off.
    cpu.instruction_address = kSentinel;
    space.Reset(memory_seed, &cpu);
}

Outcome Differential::Run(uint32_t address, korvex::TranslatedRoutine routine, const korvex::M68K& state,
                          uint64_t memory_seed) {
    // Both runs start from the same state and memory seed, so unwritten bytes outside work RAM
    // answer alike.
    Prepare(interpreted_, state, interpreted_space_, memory_seed);
    Prepare(translated_, state, translated_space_, memory_seed);

    interpreted_.RunInstructionAt(address);
    translated_.pc = address;
    routine(translated_);

    Outcome outcome;
    outcome.handed_off = translated_.instruction_address != kSentinel;
    outcome.difference = Compare(outcome.handed_off);
    // When the runs agree their work RAM is already equal; after a mismatch the translated copy is
    // set back to the interpreter's, so the next run starts level.
    if (!outcome.difference.empty()) translated_space_.work_ram = interpreted_space_.work_ram;
    return outcome;
}

std::string Differential::Compare(bool handed_off) const {
    const korvex::M68K& i = interpreted_;
    const korvex::M68K& t = translated_;
    std::string out;
    // Each mismatch adds "name expected translated actual; ", e.g. "d0 5 translated 6; ".
    auto check = [&out](const std::string& what, uint64_t expected, uint64_t actual) {
        if (expected != actual) out += what + " " + Hex(expected) + " translated " + Hex(actual) + "; ";
    };
    for (int r = 0; r < 8; ++r) {
        check("d" + std::to_string(r), i.d[r], t.d[r]);
        check("a" + std::to_string(r), i.a[r], t.a[r]);
    }
    check("other sp", i.other_sp, t.other_sp);
    check("pc", i.pc, t.pc);
    check("C", i.c, t.c), check("V", i.v, t.v), check("Z", i.z, t.z), check("N", i.n, t.n), check("X", i.x, t.x);
    check("S", i.s, t.s), check("T", i.t, t.t), check("mask", i.mask, t.mask), check("stopped", i.stopped, t.stopped);
    check("cycles", i.cycles, t.cycles);
    const auto& ram = interpreted_space_.work_ram;
    const auto& other = translated_space_.work_ram;
    // Only the first differing work RAM byte is reported, with its full address.
    if (std::memcmp(ram.data(), other.data(), ram.size()) != 0) {
        for (size_t at = 0; at < ram.size(); ++at)
            if (ram[at] != other[at]) {
                check("work RAM " + Hex(kWorkRam + at), ram[at], other[at]);
                break;
            }
    }
    // The maps hold only bytes written outside work RAM and the program, so any write there that
    // is missing, extra or different shows up here, without saying which.
    if (interpreted_space_.written != translated_space_.written) out += "memory written through the bus differs; ";
    // Translated code reaches some places without the bus; an instruction it hands to the
    // interpreter does not.
    std::vector<Access> expected;
    // Access equality covers kind, address, value and counter, so a correct access made at a
    // different cycle also fails.
    for (const Access& a : interpreted_space_.log)
        if (handed_off || !interpreted_space_.Direct(a)) expected.push_back(a);
    const std::vector<Access>& actual = translated_space_.log;
    // Both lists are printed in full and in order, so the point where they part can be read off.
    if (expected != actual) {
        out += "bus accesses:";
        for (const Access& a : expected) out += " " + Describe(a);
        out += " translated:";
        for (const Access& a : actual) out += " " + Describe(a);
    }
    return out;
}

}  // namespace differential
