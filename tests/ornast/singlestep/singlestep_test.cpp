// The cases of the 68000 single-step data (every VTRL_SINGLESTEP_STRIDE-th), each instruction
// translated as a one-instruction routine at the case's own address, run from the case's
// state: registers, status register, pc, memory and cycles must match as they do for the
// interpreter, with the same table of known differences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/m68k_singlestep_cases.h"
#include "tests/ornast/singlestep/singlestep_table.h"

namespace {

std::vector<korvex::TranslatedRoutine> AllRoutines() {
    std::vector<korvex::TranslatedRoutine> routines;
    for (size_t k = 0; k < korvex::kSingleStepPartCount; ++k) {
        const korvex::SingleStepPart& part = korvex::kSingleStepParts[k];
        routines.insert(routines.end(), part.routines, part.routines + part.count);
    }
    return routines;
}

TEST(TranslatedSingleStep, EveryCaseMatches) {
    const std::vector<korvex::TranslatedRoutine> routines = AllRoutines();
    singlestep::Runner runner;
    korvex::M68K& cpu = runner.cpu;
    cpu.work_ram = runner.bus.memory.data() + 0xFF0000;
    cpu.program_size = 0;  // every other place through the bus
    size_t index = 0, translated = 0;
    for (const std::string& name : singlestep::DataFiles()) {
        singlestep::CaseReader reader(singlestep::DataPath(name));
        ASSERT_TRUE(reader.opened()) << name;
        int cases = 0, failures = 0;
        singlestep::Case test;
        for (; reader.Next(test); ++index) {
            if (index % VTRL_SINGLESTEP_STRIDE != 0) continue;
            ++cases;
            ASSERT_LT(translated, routines.size());
            korvex::TranslatedRoutine routine = routines[translated++];
            if (!routine) {
                ADD_FAILURE() << test.name << " was not translated";
                continue;
            }
            // A branch to itself would run on: the routine yields at its next budget test.
            std::string diff = runner.Run(test, [routine](korvex::M68K& c) {
                c.cycles = 0;
                c.cycle_limit = 1;
                routine(c);
                return uint32_t(c.cycles);
            });
            if (!diff.empty() && ++failures <= 5) ADD_FAILURE() << test.name << ":" << diff;
        }
        EXPECT_FALSE(reader.broken()) << name;
        EXPECT_EQ(failures, 0) << name << ": of " << cases << " cases";
    }
    EXPECT_EQ(translated, routines.size());
}

}  // namespace
