// One instruction from a recorded state per case: 200 random states for every opcode,
// registers, flags, memory, ports and T-states compared (tests/data/z80-singlestep).
// Masks where this core's rules knowingly differ from the chip, and nowhere else:
//   R: only the low 7 bits compare (the chip keeps bit 7); DD CB and FD CB count one refresh
//      more here; LD A,R cases whose low 7 bits wrap are skipped.
//   F bits 5,3: BIT n,(HL) (from H here), SCF/CCF when the chip's flags-changed latch differs
//      from F, and LDIR/LDDR/CPIR/CPDR while repeating.
//   Block I/O: only Z of F compares.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound/z80.h"
#include "z80_test_bus.h"

namespace {

// A recorded CPU state. memory holds the address and byte pairs the state lists, for the initial
// state what to load and for the final state what to check.
struct CpuState {
    uint16_t pc, sp;
    // ei is loaded into ei_delay. q is compared with f to decide the SCF/CCF mask.
    uint8_t a, b, c, d, e, f, h, l, i, r, ei;
    uint16_t ix, iy, af2, bc2, de2, hl2;
    uint8_t im, q, iff1, iff2;
    std::vector<std::pair<uint16_t, uint8_t>> memory;
};

// direction is 'r' for a read answered to the core or 'w' for a write it must make.
struct PortAccess {
    uint16_t port;
    uint8_t value;
    char direction;
};

struct Case {
    CpuState initial, final;
    std::vector<PortAccess> ports;
    // The T-state count that Step must return.
    uint32_t cycles;
    // For example, "ED B0 17" gives the opcode "ED B0" through OpcodeOf.
    std::string name;  // opcode bytes, then the case index
};

// Fields are read as decimal numbers in a fixed order: 25 values, then a pair count and that many
// address and byte pairs.
bool ReadState(std::istringstream& in, CpuState& s) {
    unsigned v[25];
    for (unsigned& value : v) in >> value;
    s.pc = uint16_t(v[0]), s.sp = uint16_t(v[1]);
    s.a = uint8_t(v[2]), s.b = uint8_t(v[3]), s.c = uint8_t(v[4]), s.d = uint8_t(v[5]), s.e = uint8_t(v[6]);
    s.f = uint8_t(v[7]), s.h = uint8_t(v[8]), s.l = uint8_t(v[9]), s.i = uint8_t(v[10]), s.r = uint8_t(v[11]);
    s.ei = uint8_t(v[12]);  // v[13] is the chip's internal address latch, not modelled
    s.ix = uint16_t(v[14]), s.iy = uint16_t(v[15]);
    s.af2 = uint16_t(v[16]), s.bc2 = uint16_t(v[17]), s.de2 = uint16_t(v[18]), s.hl2 = uint16_t(v[19]);
    s.im = uint8_t(v[20]), s.q = uint8_t(v[22]), s.iff1 = uint8_t(v[23]), s.iff2 = uint8_t(v[24]);
    size_t count = 0;
    in >> count;
    s.memory.resize(count);
    for (auto& [address, byte] : s.memory) {
        unsigned a = 0, b = 0;
        in >> a >> b;
        address = uint16_t(a), byte = uint8_t(b);
    }
    // Any failed read, including a memory list cut short, returns false.
    return bool(in);
}

// Only the text before '#' is parsed. After the two states come a port-access count, that many
// port, value and direction triples, then the cycle count.
bool ParseCase(std::string const& line, Case& out) {
    size_t hash = line.find('#');
    if (hash == std::string::npos) return false;
    std::istringstream in(line.substr(0, hash));
    if (!ReadState(in, out.initial) || !ReadState(in, out.final)) return false;
    size_t count = 0;
    in >> count;
    out.ports.resize(count);
    for (PortAccess& access : out.ports) {
        unsigned port = 0, value = 0;
        in >> port >> value >> access.direction;
        access.port = uint16_t(port), access.value = uint8_t(value);
    }
    in >> out.cycles;
    // Skips the '#' and the character after it. The loop below strips the line ending gzgets
    // keeps.
    out.name = line.substr(hash + 2);
    while (!out.name.empty() && (out.name.back() == '\n' || out.name.back() == '\r')) out.name.pop_back();
    return bool(in);
}

// The opcode bytes of a case's name, without its index.
std::string OpcodeOf(std::string const& name) { return name.substr(0, name.rfind(' ')); }

// Every access goes through the bus operations, none through the pages: the cases check that
// path, and the logged writes are all of them.
struct LoggingBus : z80test::FlatBus {
    LoggingBus() {
        for (auto& page : read_pages) page = nullptr;
        for (auto& page : write_pages) page = nullptr;
    }
    // Addresses in write order, duplicates kept. They are used to report writes outside the final
    // memory list and to clear memory afterwards.
    std::vector<uint16_t> written;
    // Records the address before passing the write on, so every write reaches the log.
    void Write(uint16_t address, uint8_t value) override {
        written.push_back(address);
        FlatBus::Write(address, value);
    }
};

// The recorded states have no halted or irq fields, so both are cleared for every case.
void LoadState(korvex::Z80& z, CpuState const& s) {
    z.pc = s.pc, z.sp = s.sp;
    z.a = s.a, z.b = s.b, z.c = s.c, z.d = s.d, z.e = s.e, z.f = s.f, z.h = s.h, z.l = s.l;
    z.i = s.i, z.r = s.r, z.ei_delay = s.ei;
    z.ix = s.ix, z.iy = s.iy;
    z.a2 = uint8_t(s.af2 >> 8), z.f2 = uint8_t(s.af2);
    z.b2 = uint8_t(s.bc2 >> 8), z.c2 = uint8_t(s.bc2);
    z.d2 = uint8_t(s.de2 >> 8), z.e2 = uint8_t(s.de2);
    z.h2 = uint8_t(s.hl2 >> 8), z.l2 = uint8_t(s.hl2);
    z.im = s.im, z.iff1 = s.iff1, z.iff2 = s.iff2;
    z.halted = 0, z.irq = 0;
}

// f_compare 0xFF compares all of F, 0xD7 drops bits 5 and 3, and 0x40 keeps only Z. skip makes the
// case count as passed.
struct Masks {
    bool skip = false;
    uint8_t f_compare = 0xFF;
    uint8_t r_extra = 0;
};

Masks MasksFor(std::string const& opcode, Case const& t) {
    Masks m;
    unsigned last = 0;
    // last is the hex text after the last space. For a one-byte opcode such as "37", rfind gives
    // npos and npos + 1 wraps to 0, so the whole string is read.
    std::sscanf(opcode.c_str() + opcode.rfind(' ') + 1, "%x", &last);
    bool indexed_cb = opcode.rfind("DD CB", 0) == 0 || opcode.rfind("FD CB", 0) == 0;
    if (indexed_cb) m.r_extra = 1;
    if (opcode.rfind("CB ", 0) == 0 && (last & 0xC7) == 0x46) m.f_compare = 0xD7;
    bool scf_ccf = opcode == "37" || opcode == "3F" || opcode == "DD 37" || opcode == "DD 3F" || opcode == "FD 37" ||
                   opcode == "FD 3F";
    // Masked only when the recorded q differs from the initial F.
    if (scf_ccf && t.initial.q != t.initial.f) m.f_compare = 0xD7;
    if (opcode.rfind("ED ", 0) == 0) {
        bool repeating_move = last == 0xB0 || last == 0xB1 || last == 0xB8 || last == 0xB9;
        // These are LDIR, CPIR, LDDR and CPDR. A final PC equal to the initial one means the
        // instruction is repeating.
        if (repeating_move && t.final.pc == t.initial.pc) m.f_compare = 0xD7;
        bool block_io = (last & 0xE6) == 0xA2;
        // Block I/O is checked after the repeat rule, so its 0x40 mask wins for the repeating I/O
        // opcodes.
        if (block_io) m.f_compare = 0x40;
        // ED 5F is LD A,R. An initial R whose low 7 bits are 0x7E or 0x7F is the wrapping case the
        // header excludes.
        if (last == 0x5F && (t.initial.r & 0x7F) >= 0x7E) m.skip = true;
    }
    return m;
}

// Returns an empty string when the case passes, else what differed.
std::string RunCase(Case const& t, LoggingBus& bus) {
    Masks masks = MasksFor(OpcodeOf(t.name), t);
    // Skipped cases return before touching the bus and count as passes.
    if (masks.skip) return "";
    // One bus serves every case of a file, so only the listed bytes are loaded here and the end of
    // this function clears them.
    for (auto [address, byte] : t.initial.memory) bus.memory[address] = byte;
    bus.written.clear();
    bus.outs.clear();
    std::string port_error;
    // Each read gets the first matching 'r' entry, so repeated reads of one port all see the same
    // value. An unlisted port gets 0xFF and adds an error to the diff.
    bus.in = [&](uint16_t port) -> uint8_t {
        for (PortAccess const& access : t.ports)
            if (access.direction == 'r' && access.port == port) return access.value;
        port_error = "unexpected port read";
        return 0xFF;
    };

    korvex::Z80 z;
    z.bus = &bus;
    LoadState(z, t.initial);
    // Runs exactly one instruction and returns its T-states.
    uint32_t cycles = z80test::Step(z);

    std::ostringstream diff;
    auto check = [&](const char* what, unsigned got, unsigned want) {
        if (got != want) diff << ' ' << what << " got " << std::hex << got << " want " << want;
    };
    CpuState const& w = t.final;
    check("pc", z.pc, w.pc);
    check("sp", z.sp, w.sp);
    check("a", z.a, w.a);
    check("f", z.f & masks.f_compare, w.f & masks.f_compare);
    check("b", z.b, w.b);
    check("c", z.c, w.c);
    check("d", z.d, w.d);
    check("e", z.e, w.e);
    check("h", z.h, w.h);
    check("l", z.l, w.l);
    check("i", z.i, w.i);
    // Example: an expected R of 0x7F in a DD CB case becomes 0x80, compared as 0x00.
    check("r", z.r & 0x7F, (w.r + masks.r_extra) & 0x7F);
    check("ix", z.ix, w.ix);
    check("iy", z.iy, w.iy);
    check("af'", (z.a2 << 8) | z.f2, w.af2);
    check("bc'", (z.b2 << 8) | z.c2, w.bc2);
    check("de'", (z.d2 << 8) | z.e2, w.de2);
    check("hl'", (z.h2 << 8) | z.l2, w.hl2);
    check("im", z.im, w.im);
    check("iff1", z.iff1, w.iff1);
    check("iff2", z.iff2, w.iff2);
    check("ei", z.ei_delay, w.ei);
    check("cycles", cycles, t.cycles);
    for (auto [address, byte] : w.memory) check("memory", bus.memory[address], byte);
    // A write whose address is not in the final memory list is reported, even if the byte written
    // was unchanged.
    for (uint16_t address : bus.written) {
        bool listed = false;
        for (auto const& entry : w.memory) listed |= entry.first == address;
        if (!listed) diff << " unlisted write at " << std::hex << address;
    }
    std::vector<z80test::PortWrite> want_outs;
    for (PortAccess const& access : t.ports)
        if (access.direction == 'w') want_outs.push_back({access.port, access.value});
    if (bus.outs != want_outs) diff << " port writes differ";
    diff << port_error;

    // Every address this case loaded, expected or wrote is set back to 0, so the shared bus
    // carries nothing into the next case.
    for (auto [address, byte] : t.initial.memory) bus.memory[address] = 0;
    for (auto [address, byte] : w.memory) bus.memory[address] = 0;
    for (uint16_t address : bus.written) bus.memory[address] = 0;
    return diff.str();
}

// The parameter is a data file's base name, such as "ddcb".
class SingleStep : public testing::TestWithParam<const char*> {};

TEST_P(SingleStep, EveryCaseMatchesWithDocumentedMasksOnly) {
    std::string path = std::string(VTRL_TEST_DATA) + "/z80-singlestep/data/" + GetParam() + ".txt.gz";
    gzFile file = gzopen(path.c_str(), "rb");
    // Stops this file's test if the file cannot be opened.
    ASSERT_NE(file, nullptr) << path;

    LoggingBus bus;
    std::map<std::string, int> failures_by_opcode;
    std::vector<std::string> first_failures;
    int cases = 0;
    char line[1024];
    while (gzgets(file, line, sizeof line) != nullptr) {
        Case t;
        // The first unreadable line fails the test and stops reading the file.
        if (!ParseCase(line, t)) {
            ADD_FAILURE() << "unreadable line: " << line;
            break;
        }
        ++cases;
        std::string diff = RunCase(t, bus);
        if (diff.empty()) continue;
        // Failures are tallied per opcode, and only the first 10 are kept with details.
        ++failures_by_opcode[OpcodeOf(t.name)];
        if (first_failures.size() < 10) first_failures.push_back(t.name + ":" + diff);
    }
    gzclose(file);

    // Each file must yield at least 16000 cases.
    EXPECT_GE(cases, 16000);
    std::ostringstream report;
    for (auto const& [opcode, count] : failures_by_opcode) report << opcode << " x" << count << "; ";
    for (std::string const& failure : first_failures) report << '\n' << failure;
    EXPECT_TRUE(failures_by_opcode.empty()) << report.str();
}

// Creates one test per data file, each named after its parameter.
INSTANTIATE_TEST_SUITE_P(Files, SingleStep, testing::Values("base", "cb", "ed", "dd", "fd", "ddcb", "fdcb"),
                         [](testing::TestParamInfo<const char*> const& info) { return std::string(info.param); });

}  // namespace
