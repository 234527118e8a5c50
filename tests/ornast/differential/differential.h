#pragma once
// Runs one 68000 instruction twice from the same drawn state, through the interpreter and
// through its translated one-instruction routine, and tells where the two runs differ:
// registers, flags, the cycle counter, work RAM, memory written through the bus, and the
// ordered bus accesses with the cycle counter each one saw.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/m68k.h"
#include "translated/block_lookup.h"

namespace differential {

// One call of the bus: its kind ('r' byte read, 'R' word read, 'w', 'W', 'f' program-space
// word), address, value, and the cycle counter when it was made.
struct Access {
    char kind;
    uint32_t address;
    uint32_t value;
    uint64_t cycles;
    bool operator==(const Access&) const = default;
};

// The 24-bit space of one run: below the program size the program (data reads) and its image
// (program-space reads), read only; work RAM at the top; elsewhere bytes drawn from a seed
// until written. Every call is logged.
class Space : public M68KBus {
public:
    Space(const std::vector<uint8_t>& program, const std::vector<uint8_t>& image) : program_(program), image_(image) {}
    void Reset(uint64_t seed, const korvex::M68K* cpu);

    uint8_t Read8(uint32_t address) override { return uint8_t(Note('r', address, Byte(address, program_))); }
    uint16_t Read16(uint32_t address) override { return uint16_t(Note('R', address, Word(address, program_))); }
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;
    uint16_t Fetch16(uint32_t address) override { return uint16_t(Note('f', address, Word(address, image_))); }

    // Whether translated code reaches the access's place without the bus: work RAM, and the
    // program for data reads and program-space reads.
    bool Direct(const Access& access) const;

    std::vector<uint8_t> work_ram = std::vector<uint8_t>(0x10000);
    std::map<uint32_t, uint8_t> written;  // bytes written outside work RAM and the program
    std::vector<Access> log;

private:
    uint8_t Byte(uint32_t address, const std::vector<uint8_t>& below) const;
    uint16_t Word(uint32_t address, const std::vector<uint8_t>& below) const {
        return uint16_t(Byte(address, below) << 8 | Byte(address + 1, below));
    }
    uint32_t Note(char kind, uint32_t address, uint32_t value);
    void Store(uint32_t address, uint8_t value);

    const std::vector<uint8_t>& program_;
    const std::vector<uint8_t>& image_;
    const korvex::M68K* cpu_ = nullptr;
    uint64_t seed_ = 0;
};

// What one comparison found.
struct Outcome {
    bool handed_off = false;  // the translated routine ran the instruction in the interpreter
    std::string difference;   // empty when the runs agree
};

class Differential {
public:
    // The program image as the instructions are fetched; data reads of the program region see
    // other bytes, so that a read from the wrong one of the two shows.
    explicit Differential(std::vector<uint8_t> image);

    // A state drawn from the seed: registers, flags and the cycle counter, with the work RAM
    // bytes around every address register and around `fixed_addresses` drawn afresh (the same
    // in both runs), and a seed for the bytes the bus answers with elsewhere.
    korvex::M68K DrawState(uint64_t seed, const std::vector<uint32_t>& fixed_addresses);
    uint64_t MemorySeed() const { return memory_seed_; }

    // Runs the instruction at the address from the state, both ways, and compares.
    Outcome Run(uint32_t address, korvex::TranslatedRoutine routine, const korvex::M68K& state, uint64_t memory_seed);

private:
    uint32_t DrawAddress(std::mt19937_64& rng);
    void Freshen(std::mt19937_64& rng, uint32_t address);
    void Prepare(korvex::M68K& cpu, const korvex::M68K& state, Space& space, uint64_t memory_seed);
    std::string Compare(bool handed_off) const;

    std::vector<uint8_t> image_, program_;
    Space interpreted_space_{program_, image_}, translated_space_{program_, image_};
    korvex::M68K interpreted_, translated_;
    uint64_t memory_seed_ = 0;
};

}  // namespace differential
