// Hand-made instruction cases (tests/data/z80-fuse-coretest): registers and memory before,
// the bus events, registers and changed memory after. Port reads answer the port's high byte.
// Masks where this core's rules knowingly differ from the chip, and nowhere else:
//   R: only the low 7 bits compare, and DD CB / FD CB count one refresh more here;
//   F bits 5,3 after BIT n,(HL) (from H here) and SCF/CCF (from A here);
//   block I/O: only Z of F compares;
//   HALT leaves PC after the instruction here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sound/z80.h"
#include "z80_test_bus.h"

namespace {

// Values in the order the case files list them. tstates is both how long the input case runs and
// the cycle count the expected state must match.
struct Registers {
    unsigned af, bc, de, hl, af2, bc2, de2, hl2, ix, iy, sp, pc;
    unsigned i, r, iff1, iff2, im, halted, tstates;
};

// A run of consecutive bytes from address. Input blocks seed memory; expected blocks list only the
// bytes that change.
struct MemoryBlock {
    uint16_t address;
    std::vector<uint8_t> bytes;
};

// name is the case's first line. It pairs each input case with its expected entry, and port_writes
// holds only the expected file's PW events.
struct CoreCase {
    std::string name;
    Registers before{}, after{};
    std::vector<MemoryBlock> memory, changed;
    std::vector<z80test::PortWrite> port_writes;
};

bool ReadRegisters(std::istream& in, Registers& regs) {
    // The file has one more hex value after PC. It is read only to keep the stream aligned, then
    // dropped.
    unsigned memptr = 0;
    in >> std::hex >> regs.af >> regs.bc >> regs.de >> regs.hl >> regs.af2 >> regs.bc2 >> regs.de2 >> regs.hl2 >>
        regs.ix >> regs.iy >> regs.sp >> regs.pc >> memptr;
    in >> regs.i >> regs.r >> std::dec >> regs.iff1 >> regs.iff2 >> regs.im >> regs.halted >> regs.tstates;
    return bool(in);
}

// Lines "address byte ... -1" until a lone "-1" (input) or a blank line (expected).
std::vector<MemoryBlock> ReadMemory(std::istream& in) {
    std::vector<MemoryBlock> blocks;
    std::string line;
    while (std::getline(in, line)) {
        // A blank line, a lone -1 or the end of the stream ends the list, and the blocks read so
        // far are returned.
        if (line.empty() || line == "-1") break;
        std::istringstream fields(line);
        std::string word;
        MemoryBlock block;
        fields >> word;
        // The first word is the hex start address and the following words are hex bytes up to -1.
        // For example, "8000 3e 01 -1" gives bytes 3E 01 at 0x8000.
        block.address = uint16_t(std::stoul(word, nullptr, 16));
        while (fields >> word && word != "-1") block.bytes.push_back(uint8_t(std::stoul(word, nullptr, 16)));
        blocks.push_back(block);
    }
    return blocks;
}

std::vector<CoreCase> LoadCases() {
    std::string dir = std::string(VTRL_TEST_DATA) + "/z80-fuse-coretest/";
    std::ifstream input(dir + "tests.in"), expected(dir + "tests.expected");
    std::vector<CoreCase> cases;
    std::string line;
    // First pass: every input case is read in order before any expected entry is read.
    while (std::getline(input, line)) {
        if (line.empty()) continue;
        CoreCase c;
        c.name = line;
        if (!ReadRegisters(input, c.before)) break;
        // ReadRegisters leaves the stream before the line's newline. Without this getline,
        // ReadMemory would read an empty line and stop at once.
        std::getline(input, line);  // rest of the register line
        c.memory = ReadMemory(input);
        cases.push_back(c);
    }
    size_t index = 0;
    // Expected entries pair with input cases by position. A name that differs returns an empty
    // list, which the count check in the test then rejects.
    while (std::getline(expected, line) && index < cases.size()) {
        if (line.empty()) continue;
        CoreCase& c = cases[index++];
        if (line != c.name) return {};
        // Event lines start with a space. mark keeps the position after the last one, so seekg
        // rewinds over the register line that ended the loop and ReadRegisters reads it from its
        // start.
        std::streampos mark = expected.tellg();
        while (std::getline(expected, line) && !line.empty() && line[0] == ' ') {
            std::istringstream event(line);
            unsigned time = 0, port = 0, value = 0;
            std::string type;
            // Each event is a decimal time, a type, then a hex port and value. Only PW events are
            // kept and every other type is dropped.
            event >> time >> type >> std::hex >> port >> value;
            if (type == "PW") c.port_writes.push_back({uint16_t(port), uint8_t(value)});
            mark = expected.tellg();
        }
        expected.seekg(mark);
        ReadRegisters(expected, c.after);
        // Consumes the rest of the register line so that ReadMemory starts on the memory lines.
        std::getline(expected, line);
        c.changed = ReadMemory(expected);
    }
    return cases;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool NameStarts(std::string const& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// Reads the two hex digits at position at; for example, "cb5e" at 2 gives 0x5E.
unsigned OpcodeAt(std::string const& name, size_t at) { return unsigned(std::stoul(name.substr(at, 2), nullptr, 16)); }

// f is applied to both sides of the F comparison. r_extra and pc_extra are added to the expected R
// and PC.
struct Masks {
    unsigned f = 0xFF;
    unsigned r_extra = 0;
    unsigned pc_extra = 0;
};

Masks MasksFor(std::string const& name) {
    Masks m;
    if (NameStarts(name, "ddcb") || NameStarts(name, "fdcb")) m.r_extra = 1;
    // 0xC7 keeps the top two and low three bits, so 0x46, 0x4E, and so on up to 0x7E all match,
    // which is every BIT n,(HL). 0xD7 drops F bits 5 and 3.
    if (NameStarts(name, "cb") && (OpcodeAt(name, 2) & 0xC7) == 0x46) m.f = 0xD7;
    if (NameStarts(name, "37") || NameStarts(name, "3f")) m.f = 0xD7;
    // 0xE6 ignores bits 0, 3 and 4, so A2, A3, AA, AB, B2, B3, BA and BB all match. 0x40 leaves
    // only Z.
    if (NameStarts(name, "ed") && (OpcodeAt(name, 2) & 0xE6) == 0xA2) m.f = 0x40;
    // Only the bare HALT case matches, not longer names that start with 76.
    if (name == "76") m.pc_extra = 1;
    return m;
}

std::string RunCase(CoreCase const& c) {
    z80test::FlatBus bus;
    // A port read answers the port's high byte; for example, port 0x12FE reads 0x12.
    bus.in = [](uint16_t port) { return uint8_t(port >> 8); };
    for (MemoryBlock const& block : c.memory) bus.Load(block.address, block.bytes);
    // Expected memory is the loaded image with the changed blocks written over it. The uint16_t
    // index wraps a block running past 0xFFFF back to address 0.
    std::vector<uint8_t> want_memory = bus.memory;
    for (MemoryBlock const& block : c.changed)
        for (size_t k = 0; k < block.bytes.size(); ++k) want_memory[uint16_t(block.address + k)] = block.bytes[k];

    korvex::Z80 z;
    z.bus = &bus;
    Registers const& b = c.before;
    z.a = uint8_t(b.af >> 8), z.f = uint8_t(b.af);
    z.SetPair(0, 0, uint16_t(b.bc));
    z.SetPair(1, 0, uint16_t(b.de));
    z.SetPair(2, 0, uint16_t(b.hl));
    z.a2 = uint8_t(b.af2 >> 8), z.f2 = uint8_t(b.af2);
    z.b2 = uint8_t(b.bc2 >> 8), z.c2 = uint8_t(b.bc2);
    z.d2 = uint8_t(b.de2 >> 8), z.e2 = uint8_t(b.de2);
    z.h2 = uint8_t(b.hl2 >> 8), z.l2 = uint8_t(b.hl2);
    z.ix = uint16_t(b.ix), z.iy = uint16_t(b.iy), z.sp = uint16_t(b.sp), z.pc = uint16_t(b.pc);
    z.i = uint8_t(b.i), z.r = uint8_t(b.r);
    // After this, whole instructions run until cycles reach tstates or the core halts, so the last
    // one may end past tstates.
    z.iff1 = uint8_t(b.iff1), z.iff2 = uint8_t(b.iff2), z.im = uint8_t(b.im), z.halted = uint8_t(b.halted);
    while (z.cycles < b.tstates && !z.halted) z80test::Step(z);

    Masks m = MasksFor(c.name);
    Registers const& w = c.after;
    std::ostringstream diff;
    // Appends " name got X want Y" in hex for each mismatch. An empty string means the case
    // passed.
    auto check = [&](const char* what, unsigned got, unsigned want) {
        if (got != want) diff << ' ' << what << " got " << std::hex << got << " want " << want;
    };
    check("a", z.a, w.af >> 8);
    check("f", z.f & m.f, w.af & m.f);
    check("bc", z.GetPair(0, 0), w.bc);
    check("de", z.GetPair(1, 0), w.de);
    check("hl", z.GetPair(2, 0), w.hl);
    check("af'", (z.a2 << 8) | z.f2, w.af2);
    check("bc'", (z.b2 << 8) | z.c2, w.bc2);
    check("de'", (z.d2 << 8) | z.e2, w.de2);
    check("hl'", (z.h2 << 8) | z.l2, w.hl2);
    check("ix", z.ix, w.ix);
    check("iy", z.iy, w.iy);
    check("sp", z.sp, w.sp);
    // HALT's expected PC is raised by one and wraps at 0xFFFF, so 0xFFFF is compared as 0x0000.
    check("pc", z.pc, (w.pc + m.pc_extra) & 0xFFFF);
    check("i", z.i, w.i);
    // Example: an expected R of 0x7F in a DD CB case becomes 0x80, which is compared as 0x00.
    check("r", z.r & 0x7F, (w.r + m.r_extra) & 0x7F);
    check("iff1", z.iff1, w.iff1);
    check("iff2", z.iff2, w.iff2);
    check("im", z.im, w.im);
    check("halted", z.halted, w.halted);
    check("tstates", unsigned(z.cycles), w.tstates);
    if (bus.memory != want_memory) diff << " memory differs";
    // The vectors must match in count, order, ports and values.
    if (bus.outs != c.port_writes) diff << " port writes differ";
    return diff.str();
}

TEST(Z80CoreCases, EveryCaseMatchesWithDocumentedMasksOnly) {
    std::vector<CoreCase> cases = LoadCases();
    // A name mismatch in LoadCases also fails here, because it returns an empty list.
    ASSERT_EQ(cases.size(), 1356u);
    int failures = 0;
    for (CoreCase const& c : cases) {
        std::string diff = RunCase(c);
        if (diff.empty()) continue;
        // Every failing case is counted, but only the first 20 are described.
        if (++failures <= 20) ADD_FAILURE() << c.name << ":" << diff;
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
