/*
 * Loads recorded single-instruction 68000 cases from gzipped text lines and checks a caller's
 * execute function against them. CaseReader::Next parses one line per call into a Case.
 * Runner::Run zeroes the previous case's memory, places the initial registers and memory on its
 * cpu and bus, runs execute, and returns a string naming every mismatch in registers, status
 * register, pc, memory and cycles. That string is empty when all agree. Flags the data leaves
 * undefined, the destination of ABCD and SBCD on non-decimal digits, and timing differences
 * allowed by kTimingRules are left out of the comparison.
 */
#include "common/m68k_singlestep_cases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace singlestep {

using korvex::M68K;

// Matches the word address, low bit cleared and cut to 24 bits, against the initial memory; the
// first matching pair wins, and an address the case did not place reads 0.
uint16_t InitialWord(Case const& test, uint32_t address) {
    for (auto const& [at, word] : test.initial.memory)
        if (at == (address & 0xFFFFFE)) return word;
    return 0;
}


namespace {

// Reads one decimal number and moves p past it; text with no number gives 0 and leaves p where it
// was.
uint32_t Number(char*& p) { return uint32_t(std::strtoull(p, &p, 10)); }

// Fields come in this order: d0-d7, the address registers, usp, ssp, sr, pc, a word count, then
// that many address and word pairs; a count above 4096 fails the line.
bool ParseState(char*& p, CpuState& state) {
    for (auto& r : state.d) r = Number(p);
    for (auto& r : state.a) r = Number(p);
    state.usp = Number(p);
    state.ssp = Number(p);
    state.sr = Number(p);
    state.pc = Number(p);
    uint32_t count = Number(p);
    if (count > 4096) return false;
    state.memory.resize(count);
    for (auto& [address, word] : state.memory) {
        address = Number(p);
        word = uint16_t(Number(p));
    }
    return true;
}

bool ParseCase(char* line, Case& test) {
    char* p = line;
    if (!ParseState(p, test.initial) || !ParseState(p, test.final)) return false;
    test.length = Number(p);
    char* hash = std::strchr(p, '#');
    if (hash == nullptr) return false;
    // The name starts two characters after '#', skipping the mark and the character after it.
    test.name = hash + 2;
    while (!test.name.empty() && (test.name.back() == '\n' || test.name.back() == '\r')) test.name.pop_back();
    return true;
}

uint16_t Opcode(Case const& test) {
    for (auto const& [address, word] : test.initial.memory)
        if (address == ((test.initial.pc - 4) & 0xFFFFFF)) return word;
    return 0;
}

uint8_t InitialByte(Case const& test, uint32_t address) {
    uint16_t word = InitialWord(test, address);
    // Big-endian: an even address is the high byte of its word.
    return (address & 1) ? uint8_t(word) : uint8_t(word >> 8);
}

// ---- Where the data and this board's rules knowingly differ ----

bool IsDecimal(uint16_t op) {
    // Bit 14 lies outside the first mask, so it accepts both 0x8100 (SBCD) and 0xC100 (ABCD), in
    // register and memory forms, byte size only.
    return (op & 0xB1F0) == 0x8100 || (op & 0xFFC0) == 0x4800;  // ABCD, SBCD, NBCD
}

bool ValidBcd(uint8_t value) { return (value & 0xF) <= 9 && (value >> 4) <= 9; }

// ABCD and SBCD on a digit above 9: the chip's result and carry follow another formula. The
// destination, N, Z, C and X are then not compared. Returns the destination (register or byte).
struct DecimalDestination {
    bool masked = false;
    bool in_memory = false;
    uint32_t where = 0;
};

DecimalDestination InvalidDecimalOperands(Case const& test, uint16_t op) {
    DecimalDestination result;
    // NBCD does not match this mask, so it is never masked here.
    if ((op & 0xB1F0) != 0x8100) return result;
    int rx = (op >> 9) & 7, ry = op & 7;
    auto areg = [&](int r) { return r == 7 ? ((test.initial.sr & 0x2000) ? test.initial.ssp : test.initial.usp)
                                           : test.initial.a[r]; };
    uint8_t source, destination;
    if (op & 8) {
        // The memory form predecrements by one byte, or by two for a7; when rx equals ry the
        // destination decrement starts from the already decremented source, so with a2 = 0x1000
        // the source is at 0xFFF and the destination at 0xFFE.
        uint32_t ay = areg(ry) - (ry == 7 ? 2 : 1);
        uint32_t ax = (rx == ry ? ay : areg(rx)) - (rx == 7 ? 2 : 1);
        source = InitialByte(test, ay);
        destination = InitialByte(test, ax);
        result.in_memory = true;
        result.where = ax & 0xFFFFFF;
    } else {
        source = uint8_t(test.initial.d[ry]);
        destination = uint8_t(test.initial.d[rx]);
        result.where = uint32_t(rx);
    }
    result.masked = !ValidBcd(source) || !ValidBcd(destination);
    return result;
}

bool IsCheck(uint16_t op) { return (op & 0xF1C0) == 0x4180; }

// Status-register bits not compared: V of ABCD, SBCD and NBCD (undefined); Z, V and C of CHK
// (undefined), and its N when it does not trap.
uint16_t UndefinedFlags(uint16_t op, bool trapped) {
    // 0x02 is V; 0x07 is Z, V and C; 0x0F adds N.
    if (IsDecimal(op)) return 0x02;
    if (IsCheck(op)) return trapped ? 0x07 : 0x0F;
    return 0;
}

// Cycle differences (our charge minus the recorded length) that this board's timing table
// makes on purpose. Every other instruction must match exactly.
struct TimingRule {
    const char* why;
    bool (*applies)(Case const& test, uint16_t op);
    int low, high;  // accepted range of the difference
};

int Line(uint16_t op) { return op >> 12; }
int ModeOf(uint16_t op) { return (op >> 3) & 7; }
bool SourceRegisterOrImmediate(uint16_t op) { return ModeOf(op) <= 1 || (op & 0x3F) == 0x3C; }

uint32_t BitNumberOnRegister(Case const& test, uint16_t op) {
    // Bit 8 set is the dynamic form, taking the bit number from the data register in bits 9-11;
    // otherwise it comes from the extension word at pc - 2, just after the opcode.
    if (op & 0x0100) return test.initial.d[(op >> 9) & 7] & 31;
    return InitialWord(test, test.initial.pc - 2) & 31;
}

// Run applies only the first rule whose applies returns true, so an earlier rule hides any later
// one for the same opcode.
const TimingRule kTimingRules[] = {
    {"MOVE to -(An) costs 2 more than to (An)",
     [](Case const&, uint16_t op) { return Line(op) >= 1 && Line(op) <= 3 && ((op >> 6) & 7) == 4; }, 2, 2},
    {"ADD/SUB/AND/OR.L and ADDA/SUBA.L from a register or immediate cost 6 + EA",
     [](Case const&, uint16_t op) {
         int line = Line(op), size = (op >> 6) & 7;
         bool alu = (line == 8 || line == 9 || line == 12 || line == 13) && size == 2;
         bool address = (line == 9 || line == 13) && size == 7;
         return (alu || address) && SourceRegisterOrImmediate(op);
     },
     -2, -2},
    {"EOR to a data register costs 8 and 12",
     [](Case const&, uint16_t op) { return Line(op) == 11 && (op & 0x0100) && ModeOf(op) == 0; }, 4, 4},
    {"ADDQ.B and ADDQ.W to memory cost 12 + EA",
     [](Case const&, uint16_t op) {
         // Bit 8 clear picks ADDQ over SUBQ; size 0 or 1 is byte or word, and mode 2 or above is a
         // memory destination.
         return Line(op) == 5 && !(op & 0x0100) && ((op >> 6) & 3) <= 1 && ModeOf(op) >= 2;
     },
     4, 4},
    {"SUBX.B and SUBX.W between data registers cost 6",
     [](Case const&, uint16_t op) { return (op & 0xF138) == 0x9100 && ((op >> 6) & 3) <= 1; }, 2, 2},
    {"MOVEM to registers costs 4 more except from (An)+",
     [](Case const&, uint16_t op) { return (op & 0xFF80) == 0x4C80 && ModeOf(op) != 3; }, 4, 4},
    {"TRAP costs 38", [](Case const&, uint16_t op) { return (op & 0xFFF0) == 0x4E40; }, 4, 4},
    {"DIVU and DIVS charge their maximum", [](Case const&, uint16_t op) { return (op & 0xB0C0) == 0x80C0; }, 0,
     1000},
    {"BCHG, BCLR, BSET on Dn charge their maximum (the chip is 2 faster below bit 16)",
     [](Case const& test, uint16_t op) {
         // Static bit operations have bits 9-11 equal to 4 (0x0800), dynamic ones bit 8; a nonzero
         // type in bits 6-7 leaves out BTST.
         bool bit_op = Line(op) == 0 && ((op & 0x0100) || ((op >> 9) & 7) == 4) && ((op >> 6) & 3) != 0;
         return bit_op && ModeOf(op) == 0 && BitNumberOnRegister(test, op) < 16;
     },
     2, 2},
    {"CHK that traps always charges 40 + EA (the chip sometimes 38 + EA)",
     [](Case const&, uint16_t op) { return IsCheck(op); }, 0, 2},
    {"BTST Dn,#imm charges 4 + EA (the chip takes 10)",
     [](Case const&, uint16_t op) { return (op & 0xF1FF) == 0x013C; }, -2, -2},
};

}  // namespace

std::vector<std::string> DataFiles() {
    std::vector<std::string> names;
    static const char* kFiles[] = {
        "ABCD",       "ADD.b",      "ADD.l",     "ADD.w",     "ADDA.l",     "ADDA.w",     "ADDX.b",
        "ADDX.l",     "ADDX.w",     "AND.b",     "AND.l",     "AND.w",      "ANDItoCCR",  "ANDItoSR",
        "ASL.b",      "ASL.l",      "ASL.w",     "ASR.b",     "ASR.l",      "ASR.w",      "BCHG",
        "BCLR",       "BSET",       "BSR",       "BTST",      "Bcc",        "CHK",        "CLR.b",
        "CLR.l",      "CLR.w",      "CMP.b",     "CMP.l",     "CMP.w",      "CMPA.l",     "CMPA.w",
        "DBcc",       "DIVS",       "DIVU",      "EOR.b",     "EOR.l",      "EOR.w",      "EORItoCCR",
        "EORItoSR",   "EXG",        "EXT.l",     "EXT.w",     "ILLEGAL_LINEA", "ILLEGAL_LINEF", "JMP",
        "JSR",        "LEA",        "LINK",      "LSL.b",     "LSL.l",      "LSL.w",      "LSR.b",
        "LSR.l",      "LSR.w",      "MOVE.b",    "MOVE.l",    "MOVE.q",     "MOVE.w",     "MOVEA.l",
        "MOVEA.w",    "MOVEM.l",    "MOVEM.w",   "MOVEP.l",   "MOVEP.w",    "MOVEfromSR", "MOVEfromUSP",
        "MOVEtoCCR",  "MOVEtoSR",   "MOVEtoUSP", "MULS",      "MULU",       "NBCD",       "NEG.b",
        "NEG.l",      "NEG.w",      "NEGX.b",    "NEGX.l",    "NEGX.w",     "NOP",        "NOT.b",
        "NOT.l",      "NOT.w",      "OR.b",      "OR.l",      "OR.w",       "ORItoCCR",   "ORItoSR",
        "PEA",        "RESET",      "ROL.b",     "ROL.l",     "ROL.w",      "ROR.b",      "ROR.l",
        "ROR.w",      "ROXL.b",     "ROXL.l",    "ROXL.w",    "ROXR.b",     "ROXR.l",     "ROXR.w",
        "RTE",        "RTR",        "RTS",       "SBCD",      "STOP",       "SUB.b",      "SUB.l",
        "SUB.w",      "SUBA.l",     "SUBA.w",    "SUBX.b",    "SUBX.l",     "SUBX.w",     "SWAP",
        "Scc",        "TAS",        "TRAP",      "TRAPV",     "TST.b",      "TST.l",      "TST.w",
        "UNLINK",
    };
    for (const char* name : kFiles) names.emplace_back(name);
    return names;
}

std::string DataPath(const std::string& name) {
    return std::string(VTRL_TEST_DATA) + "/m68000-singlestep/data/" + name + ".txt.gz";
}

bool CaseReader::Next(Case& test) {
    // A missing file, end of data or a read error ends the cases with broken_ untouched; only a
    // line that does not parse sets it.
    if (!file_ || gzgets(file_, line_.data(), int(line_.size())) == nullptr) return false;
    if (!ParseCase(line_.data(), test)) {
        broken_ = true;
        return false;
    }
    return true;
}

// Memory the last case placed or wrote goes back to 0, so that no case sees another's bytes.
void Runner::Clean() {
    // Recorded addresses can be odd, so each is aligned down to its word.
    for (uint32_t address : touched_) bus.Poke16(address & 0xFFFFFE, 0);
    for (uint32_t address : bus.writes) bus.Poke16(address & 0xFFFFFE, 0);
    touched_.clear();
    bus.writes.clear();
}

std::string Runner::Run(const Case& test, const std::function<uint32_t(M68K&)>& execute) {
    Clean();
    // Translated code writes work RAM without the bus: the final state's places are cleaned too.
    for (auto const& [address, word] : test.final.memory) touched_.push_back(address);
    for (auto const& [address, word] : test.initial.memory) {
        bus.Poke16(address, word);
        touched_.push_back(address);
    }
    CpuState const& in = test.initial;
    for (int i = 0; i < 8; ++i) cpu.d[i] = in.d[i];
    for (int i = 0; i < 7; ++i) cpu.a[i] = in.a[i];
    cpu.s = 0;  // SetStatusRegister then leaves a7 and other_sp as placed here
    cpu.SetStatusRegister(uint16_t(in.sr & ~0x2000u));
    cpu.s = (in.sr >> 13) & 1;
    // For example, sr 0x2700 gives s = 1, a7 = ssp and other_sp = usp.
    cpu.a[7] = cpu.s ? in.ssp : in.usp;
    cpu.other_sp = cpu.s ? in.usp : in.ssp;
    cpu.pc = in.pc - 4;
    // Cleared so that a stopped state or pending level left by the previous case cannot carry
    // over.
    cpu.stopped = 0;
    cpu.pending_level = 0;

    uint16_t op = Opcode(test);
    uint32_t charged = execute(cpu);

    CpuState const& out = test.final;
    std::string diff;
    // Appends " name=got(want want)" only on a mismatch, so an empty diff means the case passed.
    auto check = [&diff](const char* what, uint32_t got, uint32_t want) {
        if (got != want) {
            char text[96];
            std::snprintf(text, sizeof text, " %s=%08X(want %08X)", what, got, want);
            diff += text;
        }
    };
    DecimalDestination decimal = InvalidDecimalOperands(test, op);
    static const char* kNames[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
    for (int i = 0; i < 8; ++i) {
        // A masked register-form decimal case skips only its destination data register.
        if (decimal.masked && !decimal.in_memory && uint32_t(i) == decimal.where) continue;
        check(kNames[i], cpu.d[i], out.d[i]);
    }
    static const char* kAddressNames[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6"};
    for (int i = 0; i < 7; ++i) check(kAddressNames[i], cpu.a[i], out.a[i]);
    uint32_t usp = cpu.s ? cpu.other_sp : cpu.a[7];
    uint32_t ssp = cpu.s ? cpu.a[7] : cpu.other_sp;
    check("usp", usp, out.usp);
    check("ssp", ssp, out.ssp);
    // The 68000 CHK vector lies at 0x18, its high word there and its low word at 0x1A; the case
    // trapped when the recorded final pc, 4 past the next instruction, lands 4 past that handler.
    uint32_t chk_handler = uint32_t(InitialWord(test, 0x18)) << 16 | InitialWord(test, 0x1A);
    bool trapped = IsCheck(op) && out.pc - 4 == chk_handler;
    uint16_t ignore = UndefinedFlags(op, trapped);
    if (decimal.masked) ignore |= 0x1F;
    check("sr", cpu.StatusRegister() & ~ignore, out.sr & ~ignore);
    // The recorded pc is the next prefetch address, 4 past the next instruction; STOP halts
    // the prefetch, so there it is the address after the STOP, where execution resumes.
    check("pc", cpu.pc, op == 0x4E72 ? out.pc : out.pc - 4);
    for (auto const& [address, word] : out.memory) {
        uint16_t got = bus.Word(address);
        uint16_t want = word;
        if (decimal.masked && decimal.in_memory && (decimal.where & 0xFFFFFE) == address) {
            // Only the other byte of the word is compared: an odd destination such as 0x1001 keeps
            // the high byte, which belongs to 0x1000.
            uint16_t keep = (decimal.where & 1) ? 0xFF00 : 0x00FF;
            got &= keep;
            want &= keep;
        }
        // A stacked status register holds the same undefined flags.
        if (trapped && address == (ssp & 0xFFFFFE)) {
            got &= ~ignore;
            want &= ~ignore;
        }
        if (got != want) check(("mem " + std::to_string(address)).c_str(), got, want);
    }
    int difference = int(charged) - int(test.length);
    bool timing_ok = difference == 0;
    // For example, a DIVU charged 20 cycles over the recorded length passes by its 0-1000 rule,
    // while an opcode that no rule covers must match exactly.
    for (TimingRule const& rule : kTimingRules) {
        if (!rule.applies(test, op)) continue;
        timing_ok = difference >= rule.low && difference <= rule.high;
        break;
    }
    if (!timing_ok) check("cycles", charged, test.length);
    return diff;
}

}  // namespace singlestep
