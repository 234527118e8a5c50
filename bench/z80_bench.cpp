// Interpreted Z80 instructions per second over a fixed mix: loads, ALU, indexed forms,
// CB operations, branches, calls, stack and a short block copy, as a sound program uses them.
// With "zexall" or "zexdoc", the whole instruction exerciser instead: its time and rate.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sound/z80.h"
#include "z80_zex_harness.h"

namespace {

// Reads come straight from memory pages and writes go through Write, as on the board.
struct RamBus : Z80Bus {
    RamBus() {
        for (int page = 0; page < 16; ++page) read_pages[page] = memory + (page << kPageShift);
    }
    RamBus(RamBus const&) = delete;
    RamBus& operator=(RamBus const&) = delete;
    uint8_t memory[0x10000] = {};
    uint8_t Read(uint16_t address) override { return memory[address]; }
    void Write(uint16_t address, uint8_t value) override { memory[address] = value; }
    bool IsBankPort(uint16_t) override { return false; }
    uint8_t Bank() override { return 0; }
    void SetBank(uint8_t) override {}
};

std::vector<uint8_t> MixProgram() {
    std::vector<uint8_t> p;
    auto emit = [&p](std::initializer_list<uint8_t> bytes) { p.insert(p.end(), bytes); };
    const uint8_t start = 0;
    emit({0xDD, 0x21, 0x00, 0x80});  // LD IX,8000
    emit({0x21, 0x00, 0x90});        // LD HL,9000
    emit({0x06, 0x10});              // LD B,16
    const size_t loop = p.size();
    emit({0xDD, 0x7E, 0x02});  // LD A,(IX+2)
    emit({0x80});              // ADD A,B
    emit({0xDD, 0x77, 0x03});  // LD (IX+3),A
    emit({0x23});              // INC HL
    emit({0x5E});              // LD E,(HL)
    emit({0xAB});              // XOR E
    emit({0xE6, 0x0F});        // AND 0F
    emit({0xFE, 0x07});        // CP 7
    emit({0x20, 0x01});        // JR NZ,+1
    emit({0x00});              // NOP
    emit({0xC5});              // PUSH BC
    const size_t call = p.size();
    emit({0xCD, 0x00, 0x00});  // CALL sub
    emit({0xC1});              // POP BC
    emit({0xCB, 0x01});        // RLC C
    emit({0xCB, 0x5F});        // BIT 3,A
    emit({0xDD, 0xCB, 0x04, 0xC6});  // SET 0,(IX+4)
    emit({0x10, uint8_t(loop - (p.size() + 2))});  // DJNZ loop
    emit({0x21, 0x00, 0x80, 0x11, 0x00, 0xA0, 0x01, 0x08, 0x00, 0xED, 0xB0});  // LDIR 8 bytes
    emit({0xC3, start, 0x00});  // JP start
    const size_t sub = p.size();
    emit({0x4F});        // LD C,A
    emit({0xCB, 0x39});  // SRL C
    emit({0x19});        // ADD HL,DE
    emit({0x21, 0x00, 0x90});  // LD HL,9000
    emit({0xC9});        // RET
    p[call + 1] = uint8_t(sub);
    p[call + 2] = uint8_t(sub >> 8);
    return p;
}

}  // namespace

namespace {

int RunExerciser(const char* name) {
    auto begin = std::chrono::steady_clock::now();
    z80test::ZexRun run = z80test::RunZex(name);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!run.loaded) {
        std::fprintf(stderr, "no %s.com in %s/z80-zex\n", name, VTRL_TEST_DATA);
        return 1;
    }
    std::printf("%s: %d of %d groups OK%s in %.2f s\n", name, run.ok, z80test::kZexGroups,
                run.completed && run.errors == 0 ? "" : " (run FAILED)", seconds);
    std::printf("  %llu instructions, %.1f million instructions per second\n",
                static_cast<unsigned long long>(run.instructions), run.instructions / seconds / 1e6);
    return run.completed && run.errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "zexall") == 0 || std::strcmp(argv[1], "zexdoc") == 0) return RunExerciser(argv[1]);
        std::fprintf(stderr, "usage: z80_bench [zexall|zexdoc]\n");
        return 2;
    }
    RamBus bus;
    std::vector<uint8_t> program = MixProgram();
    std::copy(program.begin(), program.end(), bus.memory);
    korvex::Z80 z80;
    z80.bus = &bus;
    z80.Reset();
    z80.sp = 0xF000;

    // About 100 million instructions of the mix, run as the board's interpreter mode runs them.
    constexpr uint64_t kCycles = 1'055'000'000;
    auto begin = std::chrono::steady_clock::now();
    while (z80.cycles < kCycles) z80.Interpret(kCycles);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    uint64_t instructions = z80.instruction_count;
    std::printf("Z80 interpreter: %.1f million instructions per second\n", instructions / seconds / 1e6);
    std::printf("  %llu instructions, %llu cycles in %.3f s (%.0f MHz of Z80 time)\n",
                static_cast<unsigned long long>(instructions), static_cast<unsigned long long>(z80.cycles), seconds,
                z80.cycles / seconds / 1e6);
    return 0;
}
