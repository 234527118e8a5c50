// Every instruction form of the written-out groups, translated as a one-instruction routine,
// against the interpreter from many drawn states: registers, flags, memory, the cycle counter
// and the ordered bus accesses with the counter each saw must be the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/ornast/differential/differential.h"
#include "tools/ornast/m68k_decode.h"
#include "translated/block_lookup.h"
#include "translated/entries/entries_file.h"

namespace {

constexpr int kStates = 200;

// Instructions that translated code always hands to the interpreter; 0x4AFC, the illegal
// opcode, decodes as TAS of an immediate.
bool InterpreterOnly(const ornast::Instruction& in) {
    static const std::set<ornast::Op> kOps = {ornast::Op::Divu,  ornast::Op::Divs,  ornast::Op::Stop,
                                              ornast::Op::Chk,   ornast::Op::Trapv, ornast::Op::LineA,
                                              ornast::Op::LineF, ornast::Op::NotRun};
    return kOps.count(in.op) || in.opcode == 0x4AFC;
}

// The data register whose low bits an instruction takes as a count or bit number, or -1.
int CountRegister(const ornast::Instruction& in) {
    ornast::Group group = ornast::group_of(in.op);
    bool counted = group == ornast::Group::Shift || group == ornast::Group::Bit;
    return counted && in.source.is_data_register() ? in.source.reg : -1;
}

std::vector<uint8_t> ReadProgram() {
    std::ifstream in(VTRL_DIFFERENTIAL_BIN, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Absolute addresses the instruction names, whose work RAM bytes each state draws afresh.
std::vector<uint32_t> AbsoluteAddresses(const ornast::Instruction& in) {
    std::vector<uint32_t> addresses;
    for (const ornast::Operand* o : {&in.source, &in.destination}) {
        auto form = o->form();
        if (o->kind == ornast::Operand::Address &&
            (form == korvex::timing::Ea::AbsoluteWord || form == korvex::timing::Ea::AbsoluteLong))
            addresses.push_back(o->value);
    }
    return addresses;
}

}  // namespace

TEST(Differential, TranslatedInstructionsDoWhatTheInterpreterDoes) {
    std::vector<uint8_t> program = ReadProgram();
    ASSERT_FALSE(program.empty());
    std::vector<uint32_t> entries;
    std::string error;
    ASSERT_TRUE(korvex::ReadAddressFile(VTRL_DIFFERENTIAL_ENTRIES, entries, error)) << error;
    ornast::ProgramImage image(program);
    differential::Differential differential(program);

    std::map<ornast::Group, int> cases;
    for (uint32_t address : entries) {
        ornast::Instruction in;
        ASSERT_TRUE(ornast::decode_m68k(image, address, in)) << std::hex << address;
        if (in.op == ornast::Op::Rts) continue;  // the end mark
        const std::string text = ornast::disassemble_m68k(in);
        korvex::TranslatedRoutine routine = korvex::BlockTable().Routine(address);
        ASSERT_NE(routine, nullptr) << text;
        ++cases[ornast::group_of(in.op)];
        const std::vector<uint32_t> fixed = AbsoluteAddresses(in);
        const int count_register = CountRegister(in);
        for (int state = 0; state < kStates; ++state) {
            korvex::M68K drawn = differential.DrawState(uint64_t(address) << 16 | uint64_t(state), fixed);
            // Every count and bit number 0-63 once, the bits above them drawn.
            if (count_register >= 0 && state < 64) drawn.d[count_register] = (drawn.d[count_register] & ~63u) | uint32_t(state);
            differential::Outcome outcome = differential.Run(address, routine, drawn, differential.MemorySeed());
            if (outcome.handed_off && !InterpreterOnly(in)) {
                ADD_FAILURE() << text << " is handed to the interpreter";
                break;
            }
            if (!outcome.difference.empty()) {
                ADD_FAILURE() << text << " (state " << state << "): " << outcome.difference;
                break;
            }
        }
    }
    EXPECT_GT(cases[ornast::Group::Move], 0);
    EXPECT_GT(cases[ornast::Group::Arithmetic], 0);
    EXPECT_GT(cases[ornast::Group::Logic], 0);
    EXPECT_GT(cases[ornast::Group::Status], 0);
    EXPECT_GT(cases[ornast::Group::Condition], 0);
    for (ornast::Group group : {ornast::Group::Shift, ornast::Group::Bit, ornast::Group::Multiply, ornast::Group::Divide,
                                ornast::Group::Decimal, ornast::Group::System, ornast::Group::NotRun})
        EXPECT_GT(cases[group], 0);
}
