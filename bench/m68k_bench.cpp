// Interpreted 68000 instructions per second on a fixed loop of common instruction forms.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "board/m68k.h"
#include "board/m68k_bus.h"

namespace {

// Flat 16 MiB memory, as a board's RAM and program would answer: straight from its pages.
class BenchBus : public M68KBus {
public:
    BenchBus() {
        for (uint32_t page = 0; page < 256; ++page) {
            read_pages[page] = fetch_pages[page] = memory.data() + (page << kPageShift);
            write_pages[page] = memory.data() + (page << kPageShift);
        }
    }
    BenchBus(BenchBus const&) = delete;
    BenchBus& operator=(BenchBus const&) = delete;
    uint8_t Read8(uint32_t address) override { return memory[address]; }
    uint16_t Read16(uint32_t address) override { return uint16_t(memory[address] << 8 | memory[address + 1]); }
    void Write8(uint32_t address, uint8_t value) override { memory[address] = value; }
    void Write16(uint32_t address, uint16_t value) override {
        memory[address] = uint8_t(value >> 8);
        memory[address + 1] = uint8_t(value);
    }
    uint16_t Fetch16(uint32_t address) override { return Read16(address); }
    std::vector<uint8_t> memory = std::vector<uint8_t>(1u << 24, 0);
};

// Moves, arithmetic, a shift, a multiply, a compare, a subroutine call and a counted loop.
const uint16_t kProgram[] = {
    0x41F9, 0x0001, 0x0000,  // loop: LEA $10000,A0
    0x303C, 0x0010,          //       MOVE.W #16,D0
    0x20C1,                  // inner: MOVE.L D1,(A0)+
    0xD298,                  //       ADD.L (A0)+,D1
    0xE589,                  //       LSL.L #2,D1
    0xC4C0,                  //       MULU D0,D2
    0xB240,                  //       CMP.W D0,D1
    0x6602,                  //       BNE.S +2
    0x5283,                  //       ADDQ.L #1,D3
    0x6100, 0x000A,          //       BSR sub
    0x51C8, 0xFFEC,          //       DBF D0,inner
    0x60DE,                  //       BRA loop
    0x4E71,                  //       NOP (padding)
    0x3203,                  // sub:  MOVE.W D3,D1
    0x4E75,                  //       RTS
};

}  // namespace

int main() {
    BenchBus bus;
    uint32_t address = 0x1000;
    for (uint16_t word : kProgram) {
        bus.Write16(address, word);
        address += 2;
    }
    korvex::M68K cpu;
    cpu.bus = &bus;
    cpu.a[7] = 0x8000;
    cpu.pc = 0x1000;

    constexpr uint64_t kInstructions = 20'000'000;
    auto start = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < kInstructions; ++i) cpu.cycles += cpu.Step();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("m68k interpreter: %.1f million instructions/s, %.1f emulated MHz (%llu cycles)\n",
                kInstructions / seconds / 1e6, cpu.cycles / seconds / 1e6,
                static_cast<unsigned long long>(cpu.cycles));
    // The loop never leaves the program and calls its subroutine once per inner pass.
    return cpu.pc < 0x1000 || cpu.pc >= address || cpu.a[7] < 0x7FFC ? 1 : 0;
}
