#pragma once
// The 68000 single-step cases of tests/data/m68000-singlestep (see its README): reading them,
// placing a case's state on a flat memory, and checking what one instruction left against the
// case's final state, with the table of where the data and this board's rules knowingly
// differ. The interpreter's test and the test of translated one-instruction routines share it.
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/m68k.h"
#include "board/support/flat_bus.h"

namespace singlestep {

struct CpuState {
    uint32_t d[8], a[7], usp, ssp, sr, pc;
    std::vector<std::pair<uint32_t, uint16_t>> memory;
};

struct Case {
    CpuState initial, final;
    uint32_t length = 0;
    std::string name;
};

// The data files, by name, in a fixed order.
std::vector<std::string> DataFiles();
std::string DataPath(const std::string& name);

// Reads one data file's cases in order.
class CaseReader {
public:
    explicit CaseReader(const std::string& path) : file_(gzopen(path.c_str(), "rb")) {}
    ~CaseReader() {
        if (file_) gzclose(file_);
    }
    CaseReader(const CaseReader&) = delete;
    CaseReader& operator=(const CaseReader&) = delete;

    bool opened() const { return file_ != nullptr; }
    // False at the end, or with `broken` set on a line that does not parse.
    bool Next(Case& test);
    bool broken() const { return broken_; }

private:
    gzFile file_;
    std::vector<char> line_ = std::vector<char>(8192);
    bool broken_ = false;
};

// Where the case's instruction starts (its recorded pc is the prefetch address, 4 further).
inline uint32_t InstructionAddress(const Case& test) { return (test.initial.pc - 4) & 0xFFFFFF; }
uint16_t InitialWord(const Case& test, uint32_t address);

// Places each case on one 16 MiB memory, runs its instruction through `execute` (which returns
// the cycles it charged) and tells what differed from the final state; empty when it matches.
class Runner {
public:
    Runner() { cpu.bus = &bus; }
    std::string Run(const Case& test, const std::function<uint32_t(korvex::M68K&)>& execute);

    FlatBus bus;
    korvex::M68K cpu;

private:
    void Clean();
    std::vector<uint32_t> touched_;
};

}  // namespace singlestep
