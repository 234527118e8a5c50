// The memory paths of translated code against a bus that logs what reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translated/memory_access.h"

using namespace korvex;

namespace {

// Answers every read with the address's low word and logs each call.
class LoggingBus : public M68KBus {
public:
    std::vector<std::string> log;
    uint8_t Read8(uint32_t address) override { return uint8_t(Note("r8", address)); }
    uint16_t Read16(uint32_t address) override { return uint16_t(Note("r16", address)); }
    void Write8(uint32_t address, uint8_t value) override { Note("w8", address, value); }
    void Write16(uint32_t address, uint16_t value) override { Note("w16", address, value); }
    uint16_t Fetch16(uint32_t address) override { return uint16_t(Note("f16", address)); }

private:
    uint32_t Note(const char* what, uint32_t address, int value = -1) {
        char text[48];
        if (value < 0) std::snprintf(text, sizeof text, "%s %06X", what, address);
        else std::snprintf(text, sizeof text, "%s %06X=%04X", what, address, value);
        log.push_back(text);
        return address & 0xFFFF;
    }
};

class MemoryAccess : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < program.size(); ++i) {
            program[i] = uint8_t(i);
            image[i] = uint8_t(0x80 | i);
        }
        for (size_t i = 0; i < ram.size(); ++i) ram[i] = uint8_t(i * 3);
        cpu.bus = &bus;
        cpu.work_ram = ram.data();
        cpu.program = program.data();
        cpu.program_image = image.data();
        cpu.program_size = uint32_t(program.size());
    }
    std::vector<uint8_t> program = std::vector<uint8_t>(0x400);
    std::vector<uint8_t> image = std::vector<uint8_t>(0x400);
    std::vector<uint8_t> ram = std::vector<uint8_t>(0x10000);
    LoggingBus bus;
    M68K cpu;
};

}  // namespace

TEST_F(MemoryAccess, ReadsTakeWorkRamTheProgramOrTheBus) {
    const struct {
        uint32_t address;
        int size;  // 0 byte, 1 word, 2 long
        uint32_t value;
        const char* bus;  // what reached the bus, "" for nothing
    } cases[] = {
        {0xFF0000, 0, 0x00, ""},                       // work RAM offset 0
        {0xFEFFFF, 0, 0xFF, "r8 FEFFFF"},              // just below work RAM: the bus
        {0xFF0001, 1, 0x0003, ""},                     // odd word: the word at offset 0
        {0x01FF0010, 1, 0x3033, ""},                   // bits above 23 dropped
        {0xFFFFFE, 2, 0xFAFD0001, ""},                 // high half from RAM, low half from the program
        {0x3FE, 1, 0xFEFF, ""},                        // the program's last word
        {0x400, 1, 0x0400, "r16 000400"},              // at the program size: the bus
        {0x3FE, 2, 0xFEFF0400, "r16 000400"},          // a long across the program's end
        {0x123457, 0, 0x57, "r8 123457"},
    };
    for (const auto& c : cases) {
        bus.log.clear();
        uint32_t value = c.size == 0 ? read8(cpu, c.address) : c.size == 1 ? read16(cpu, c.address) : read32(cpu, c.address);
        EXPECT_EQ(value, c.value) << std::hex << c.address;
        std::string reached = bus.log.empty() ? "" : bus.log.back();
        EXPECT_EQ(reached, c.bus) << std::hex << c.address;
    }
}

TEST_F(MemoryAccess, WritesTakeWorkRamOrTheBusNeverTheProgram) {
    store16(cpu, 0x123457, 0xBEEF);
    store8(cpu, 0x000100, 0x34);
    write32(cpu, 0xFEFFFE, 0x11223344);  // high half to the bus, low half to work RAM offset 0
    write32(cpu, 0xFFFFFE, 0x55667788);  // high half to work RAM offset 0xFFFE, low half to the bus at 0
    EXPECT_EQ(bus.log, (std::vector<std::string>{"w16 123456=BEEF", "w8 000100=0034", "w16 FEFFFE=1122",
                                                 "w16 000000=7788"}));
    EXPECT_EQ(ram[0], 0x33);
    EXPECT_EQ(ram[1], 0x44);
    EXPECT_EQ(ram[0xFFFE], 0x55);
    EXPECT_EQ(ram[0xFFFF], 0x66);
    EXPECT_EQ(program[0x100], 0x00);
    EXPECT_EQ(image[0x100], 0x80);
}

TEST_F(MemoryAccess, ProgramSpaceReadsTakeTheImageOrTheBusNeverWorkRam) {
    EXPECT_EQ(fetch8(cpu, 0x10), 0x90);                 // even: the high byte of the image word
    EXPECT_EQ(fetch8(cpu, 0x11), 0x91);                 // odd: its low byte
    EXPECT_EQ(fetch8(cpu, 0x01000011), 0x91);           // bits above 23 dropped
    EXPECT_EQ(image16(cpu, 0x3FE), 0xFEFF);
    EXPECT_TRUE(bus.log.empty());
    EXPECT_EQ(fetch32(cpu, 0x3FE), 0xFEFF0400u);        // the image's last word, then the bus
    EXPECT_EQ(image16(cpu, 0xFF1000), 0x1000);          // work RAM addresses go to the bus
    EXPECT_EQ(bus.log, (std::vector<std::string>{"f16 000400", "f16 FF1000"}));
    EXPECT_EQ(read16(cpu, 0x10), 0x1011);               // a data read of the same place takes the program
}
