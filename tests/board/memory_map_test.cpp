/*
 * Tests the board's address map. A fixture writes a marker into each memory and register; the
 * tests then check reads, writes and fetches through `Machine`'s
 * `Read8`/`Read16`/`Write8`/`Write16`/`Fetch16` and through the 68000's own
 * `Read`/`Write`/`Fetch`. Covered are mirrors, the byte lanes, read-only and write-only areas that
 * read as all ones, object RAM bank switching, the input words, the raster registers, and the
 * sound CPU's run line. Write cases call `SetUp` again so that each starts from the same markers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "board/machine.h"
#include "memory_map_test_board.h"

using korvex::Machine;

namespace {

class MemoryMapTest : public testing::Test {
protected:
    void SetUp() override {
        auto& program = board.rom.program;
        // Data reads see these program bytes; the image built below differs at 0x100 (0x4E71),
        // which shows whether a read went through the image.
        program[0x100] = 0xDE, program[0x101] = 0xAD, program[0x102] = 0xBE, program[0x103] = 0xEF;
        program[0x1800] = 0x12, program[0x1801] = 0x34;
        board.rom.program_image.assign(program.begin(), program.begin() + 0x1000);
        board.rom.program_image[0x100] = 0x4E, board.rom.program_image[0x101] = 0x71;
        board.Rebuild();

        Machine& m = *board.machine;
        m.work_ram[0] = 0x12, m.work_ram[1] = 0x34, m.work_ram[0xFFFE] = 0xAB, m.work_ram[0xFFFF] = 0xCD;
        m.graphics_ram[0] = 0x11, m.graphics_ram[1] = 0x22;
        m.graphics_ram[0x2FFFE] = 0x33, m.graphics_ram[0x2FFFF] = 0x44;
        // Register n is at 0x400000 + 2n, so index 5 reads at 0x40000A.
        m.output_regs[0] = 0x0102, m.output_regs[2] = 0x1234, m.output_regs[5] = 0x0B0C;
        // Shared RAM byte n appears on the odd byte at 0x618000 + 2n, so entry 0xFFF is at
        // 0x619FFE.
        m.shared_ram[0] = 0x5A, m.shared_ram[0xFFF] = 0xA5;
        m.aux_ram[0] = 0x66, m.aux_ram[1] = 0x77, m.aux_ram[0x3FFE] = 0x88, m.aux_ram[0x3FFF] = 0x99;
        // Bank 0 is object RAM 0x0000–0x1FFF and bank 1 is 0x2000–0x3FFF; the markers tell the two
        // apart.
        m.object_ram[0x0010] = 0x01, m.object_ram[0x0011] = 0x02;  // bank 0
        m.object_ram[0x2010] = 0x0A, m.object_ram[0x2011] = 0x0B;  // bank 1
        m.object_ram[0x3FFE] = 0x0C, m.object_ram[0x3FFF] = 0x0D;
        // Registers 0 and 1 are the multiplier factors: 0x1234 × 0x5678 = 0x06260060, which reads
        // back as 0x0060 at 0x800144 and 0x0626 at 0x800146.
        m.video_regs_b[0] = 0x1234, m.video_regs_b[1] = 0x5678, m.video_regs_b[4] = 0x4444;
        // Counter 1 reads back as 0x00AB, because only 9 bits are kept: 0x2AB & 0x1FF = 0x0AB.
        m.raster_counter1 = 0x2AB, m.raster_counter2 = 0x123;
    }

    Machine& M() { return *board.machine; }

    MapBoard board;
};

struct ReadCase {
    uint32_t address;
    uint16_t word;
};

// Every region and register of the map as a word, and each of its bytes through the byte lanes.
TEST_F(MemoryMapTest, ReadsEveryRegionAndRegister) {
    ReadCase const cases[] = {
        {0x000100, 0xDEAD}, {0x000102, 0xBEEF},  // program (data reads ignore the image)
        {0x002000, 0xFFFF}, {0x3FFFFE, 0xFFFF},  // beyond the set's program files
        {0xFF0000, 0x1234}, {0xFFFFFE, 0xABCD},  // work RAM
        {0x900000, 0x1122}, {0x92FFFE, 0x3344}, {0x930000, 0xFFFF},  // graphics RAM and past it
        {0x400000, 0x0102}, {0x40000A, 0x0B0C}, {0x40000C, 0xFFFF},  // output registers
        {0x618000, 0xFF5A}, {0x619FFE, 0xFFA5}, {0x61A000, 0xFFFF},  // shared RAM on odd bytes
        {0x660000, 0x6677}, {0x663FFE, 0x8899}, {0x664000, 0xFFFF},  // auxiliary RAM
        {0x700010, 0xFFFF},                                          // selected object bank: write-only
        {0x708010, 0x0A0B}, {0x70A010, 0x0A0B}, {0x70E010, 0x0A0B},  // other bank, mirrored
        {0x70FFFE, 0x0C0D}, {0x710010, 0xFFFF},
        {0x800100, 0xFFFF}, {0x80410A, 0xFFFF},  // block A is write-only
        {0x800140, 0xFFFF}, {0x800142, 0xFFFF},  // block B: multiplier factors read all ones
        {0x800144, 0x0060}, {0x800146, 0x0626}, {0x804144, 0x0060},  // product, both windows
        {0x800148, 0xFFFF}, {0x800150, 0x00AB}, {0x800152, 0x0123}, {0x80417E, 0xFFFF},
        {0x800180, 0xFFFF},
        {0x804000, 0xFFFF}, {0x804010, 0xFFFF}, {0x804020, 0xFFFF}, {0x804030, 0xE021},  // inputs
        {0x804040, 0xFFFF}, {0x8040A0, 0xFFFF}, {0x8040B0, 0xFFFF}, {0x8040B2, 0xFFFF}, {0x8040E0, 0xFFFF},
        {0x500000, 0xFFFF}, {0xFEFFFE, 0xFFFF},
    };
    for (ReadCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "address " << c.address);
        // Byte reads are big-endian: the even address gives the high byte and the odd address the
        // low byte.
        EXPECT_EQ(M().Read16(c.address), c.word);
        EXPECT_EQ(M().Read8(c.address), c.word >> 8);
        EXPECT_EQ(M().Read8(c.address + 1), c.word & 0xFF);
    }
}

// A word access at an odd address takes the word at the even address, also at the top of a memory.
TEST_F(MemoryMapTest, OddWordAddressesUseTheirWord) {
    for (uint32_t address : {0x000101u, 0x92FFFFu, 0xFFFFFFu, 0x663FFFu, 0x800145u}) {
        SCOPED_TRACE(testing::Message() << std::hex << "address " << address);
        EXPECT_EQ(M().Read16(address), M().Read16(address - 1));
    }
    M().Write16(0x92FFFF, 0x5566);
    // An odd word write also lands on the even pair, here the last two bytes of graphics RAM.
    EXPECT_EQ(M().graphics_ram[0x2FFFE], 0x55);
    EXPECT_EQ(M().graphics_ram[0x2FFFF], 0x66);
}

TEST_F(MemoryMapTest, FetchTakesTheProgramImageThenTheDataMap) {
    ReadCase const cases[] = {
        {0x000100, 0x4E71},  // image, where data reads see 0xDEAD
        {0x000FFE, 0x0000},  // last word of the image
        {0x001800, 0x1234},  // past the image: the program region
        {0x900000, 0x1122},  // and the rest of the map
        {0xFF0000, 0x1234},
    };
    // Only fetches take the image, and only within its 0x1000 bytes; beyond it they fall back to
    // the data map.
    for (ReadCase const& c : cases) EXPECT_EQ(M().Fetch16(c.address), c.word) << std::hex << c.address;
}

struct WriteCase {
    char const* what;
    bool byte;
    uint32_t address;
    uint16_t value;
    // Reads the effect of the write back from the machine, so that each case can look wherever its
    // write should land.
    std::function<uint16_t(Machine&)> observe;
    uint16_t expected;
};

// Forms a big-endian word from two stored bytes.
uint16_t WordOf(uint8_t const* bytes) { return uint16_t((bytes[0] << 8) | bytes[1]); }

TEST_F(MemoryMapTest, WritesLandWhereTheMapSays) {
    std::vector<WriteCase> const cases = {
        {"work RAM word", false, 0xFF0010, 0xBEEF, [](Machine& m) { return WordOf(&m.work_ram[0x10]); }, 0xBEEF},
        {"work RAM byte", true, 0xFF0011, 0x42, [](Machine& m) { return WordOf(&m.work_ram[0x10]); }, 0x0042},
        {"graphics RAM word", false, 0x92FFFE, 0x1357,
         [](Machine& m) { return WordOf(&m.graphics_ram[0x2FFFE]); }, 0x1357},
        {"graphics RAM byte", true, 0x900002, 0x99, [](Machine& m) { return WordOf(&m.graphics_ram[2]); }, 0x9900},
        {"output word", false, 0x400004, 0xCAFE, [](Machine& m) { return m.output_regs[2]; }, 0xCAFE},
        {"output high byte merged", true, 0x400004, 0xAA, [](Machine& m) { return m.output_regs[2]; }, 0xAA34},
        {"output low byte merged", true, 0x400005, 0x55, [](Machine& m) { return m.output_regs[2]; }, 0x1255},
        {"shared RAM word", false, 0x618002, 0x12AB, [](Machine& m) { return uint16_t(m.shared_ram[1]); }, 0xAB},
        {"shared RAM even byte", true, 0x618002, 0x77, [](Machine& m) { return uint16_t(m.shared_ram[1]); }, 0},
        {"shared RAM odd byte", true, 0x618003, 0x77, [](Machine& m) { return uint16_t(m.shared_ram[1]); }, 0x77},
        {"aux RAM word", false, 0x663FFE, 0x2468, [](Machine& m) { return WordOf(&m.aux_ram[0x3FFE]); }, 0x2468},
        {"aux RAM byte", true, 0x660001, 0x5A, [](Machine& m) { return WordOf(&m.aux_ram[0]); }, 0x665A},
        {"object RAM selected bank", false, 0x701FFE, 0x1111,
         [](Machine& m) { return WordOf(&m.object_ram[0x1FFE]); }, 0x1111},
        {"object RAM other bank", false, 0x70E010, 0x2222, [](Machine& m) { return WordOf(&m.object_ram[0x2010]); },
         0x2222},
        {"object RAM other bank byte", true, 0x708011, 0x33, [](Machine& m) { return WordOf(&m.object_ram[0x2010]); },
         0x0A33},
        {"block A", false, 0x80010A, 0x0F0F, [](Machine& m) { return m.video_regs_a[5]; }, 0x0F0F},
        {"block A mirror", false, 0x80410A, 0x0E0E, [](Machine& m) { return m.video_regs_a[5]; }, 0x0E0E},
        {"block A byte merged", true, 0x800103, 0x21, [](Machine& m) { return m.video_regs_a[1]; }, 0x9021},
        {"block B plain", false, 0x80417C, 0x7777, [](Machine& m) { return m.video_regs_b[30]; }, 0x7777},
        {"program is read-only", false, 0x000100, 0x0000, [](Machine& m) { return m.Read16(0x000100); }, 0xDEAD},
        {"inputs are read-only", false, 0x804030, 0x0000, [](Machine& m) { return m.Read16(0x804030); }, 0xE021},
        {"object bank port", false, 0x8040E0, 0x0001, [](Machine& m) { return uint16_t(m.object_bank); }, 1},
        {"object bank port even byte", true, 0x8040E0, 0x01, [](Machine& m) { return uint16_t(m.object_bank); }, 0},
        {"object bank port odd byte", true, 0x8040E1, 0x03, [](Machine& m) { return uint16_t(m.object_bank); }, 1},
    };
    // Through the bus operations, then through the 68000, which writes the RAMs straight.
    for (bool through_cpu : {false, true}) {
        for (WriteCase const& c : cases) {
            // `SetUp` rebuilds the board and restores every marker, so no case sees an earlier
            // case's write.
            SetUp();
            // The 68000's size code is 0 for a byte and 1 for a word.
            if (through_cpu)
                M().m68k.Write(c.address, c.byte ? 0 : 1, c.value);
            else if (c.byte)
                M().Write8(c.address, uint8_t(c.value));
            else
                M().Write16(c.address, c.value);
            EXPECT_EQ(c.observe(M()), c.expected) << c.what << (through_cpu ? " (68000)" : "");
        }
    }
}

// The 68000 reads and fetches the program, image and RAMs straight from memory pages: at the
// edges and middle of every page, what it sees must be what the map answers, with sets whose
// program and image end inside a page.
TEST(MemoryMapPages, TheCpuSeesWhatTheMapAnswersOnEveryPage) {
    // The program is 0x24000 bytes and the image 0x18000 bytes, so both end partway through a 64
    // KiB page.
    MapBoard board(0x24000);
    // The first 8 bytes are left unchanged. The pattern mixes in `i >> 9`, so equal low bits in
    // different 512-byte blocks give different bytes.
    for (size_t i = 8; i < board.rom.program.size(); ++i) board.rom.program[i] = uint8_t(i * 3 + (i >> 9));
    board.rom.program_image.assign(board.rom.program.begin(), board.rom.program.begin() + 0x18000);
    // XOR with 0x5A makes every image byte past 8 differ from the program byte, so a fetch that
    // takes the wrong source shows up.
    for (size_t i = 8; i < board.rom.program_image.size(); ++i) board.rom.program_image[i] ^= 0x5A;
    board.Rebuild();
    Machine& m = *board.machine;
    for (size_t i = 0; i < m.work_ram.size(); ++i) m.work_ram[i] = uint8_t(i * 7);
    for (size_t i = 0; i < m.graphics_ram.size(); ++i) m.graphics_ram[i] = uint8_t(i * 5 + 1);
    for (uint32_t page = 0; page < 256; ++page) {
        for (uint32_t offset : {0x0000u, 0x0001u, 0x8000u, 0xFFFEu, 0xFFFFu}) {
            uint32_t address = page << 16 | offset;
            ASSERT_EQ(m.m68k.Read(address, 0), m.Read8(address)) << std::hex << address;
            // A word read at an odd address must equal the map's word at the even address below
            // it.
            ASSERT_EQ(m.m68k.Read(address, 1), m.Read16(address & ~1u)) << std::hex << address;
            ASSERT_EQ(m.m68k.Fetch(address, 1), m.Fetch16(address & ~1u)) << std::hex << address;
        }
    }
}

// The selected bank is written at 0x700000; the other bank is the one read (and written) at 0x708000.
TEST_F(MemoryMapTest, ObjectBankSelectsWhichHalfIsWhere) {
    M().Write16(0x700010, 0xAAAA);
    EXPECT_EQ(M().Read16(0x708010), 0x0A0B);
    M().Write8(0x8040E1, 1);
    // Once the odd byte at 0x8040E1 selects bank 1, bank 0 is the one read at 0x708000, and it
    // holds the 0xAAAA written before.
    EXPECT_EQ(M().Read16(0x708010), 0xAAAA);
    M().Write16(0x700010, 0xBBBB);
    EXPECT_EQ(M().Read16(0x70A010), 0xAAAA);
    // The same address 0x700010 now writes bank 1; the mirror at 0x70A010 still reads bank 0.
    EXPECT_EQ(WordOf(&M().object_ram[0x2010]), 0xBBBB);
}

// Block A register 5 rebuilds the palette from graphics RAM, through either window and either byte.
TEST_F(MemoryMapTest, PaletteRegisterRebuildsThePalette) {
    struct PaletteCase {
        bool byte;
        uint32_t address;
        uint16_t value;
        uint32_t base;  // graphics RAM offset the palette is taken from
    };
    PaletteCase const cases[] = {
        {false, 0x80010A, 0x0004, 0x400}, {false, 0x80410A, 0x0004, 0x400},
        {true, 0x80010B, 0x04, 0x400},    {true, 0x80410A, 0x00, 0x000},
    };
    for (PaletteCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        SetUp();
        M().graphics_ram[0x000] = 0x71, M().graphics_ram[0x001] = 0x11;
        M().graphics_ram[0x400] = 0xB2, M().graphics_ram[0x401] = 0x22;
        M().video_regs_b[24] = 1;  // page 0 only
        uint16_t const word = WordOf(&M().graphics_ram[c.base]);
        // Checking that the palette differs before the write ensures the equality afterwards comes
        // from the write.
        ASSERT_NE(M().video.Palette()[0], korvex::Video::Colour(word));
        if (c.byte)
            M().Write8(c.address, uint8_t(c.value));
        else
            M().Write16(c.address, c.value);
        EXPECT_EQ(M().video.Palette()[0], korvex::Video::Colour(word));
    }
}

struct InputCase {
    uint16_t p1, p2;
    uint8_t test, service, data_out;
    uint16_t word0, word1, system;
};

TEST_F(MemoryMapTest, InputWordsInvertTheControls) {
    InputCase const cases[] = {
        {0, 0, 0, 0, 1, 0xFFFF, 0xFFFF, 0xFFFF},
        {0, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFE},
        {0, 0, 1, 0, 0, 0xFFFF, 0xFFFF, 0xFFFC},
        {0, 0, 0, 1, 1, 0xFFFF, 0xFFFF, 0xFFFB},
        {0x001, 0, 0, 0, 1, 0xFFFE, 0xFFFF, 0xFFFF},
        {0x07F, 0, 0, 0, 1, 0xFF80, 0xFFFF, 0xFFFF},
        {0, 0x07F, 0, 0, 1, 0x80FF, 0xFFFF, 0xFFFF},
        {0x380, 0, 0, 0, 1, 0xFFFF, 0xFFF8, 0xFFFF},     // player 1 kicks
        {0, 0x180, 0, 0, 1, 0xFFFF, 0xFFCF, 0xFFFF},     // player 2 LK, MK
        {0, 0x200, 0, 0, 1, 0xFFFF, 0xFFFF, 0xBFFF},     // player 2 HK lives in the system word
        {0x400, 0x400, 0, 0, 1, 0xFFFF, 0xFFFF, 0xFCFF}, // starts
        {0x800, 0, 0, 0, 1, 0xFFFF, 0xFFFF, 0xEFFF},     // coins
        {0, 0x800, 0, 0, 1, 0xFFFF, 0xFFFF, 0xDFFF},
        {0xFFFF, 0xFFFF, 1, 1, 0, 0x8080, 0xFFC8, 0x8CF8},
    };
    for (InputCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "p1 " << c.p1 << " p2 " << c.p2);
        M().p1_bits = c.p1, M().p2_bits = c.p2;
        M().test_switch = c.test, M().service_switch = c.service;
        M().eeprom.data_out = c.data_out;
        EXPECT_EQ(M().Read16(0x804000), c.word0);
        EXPECT_EQ(M().Read16(0x804010), c.word1);
        EXPECT_EQ(M().Read16(0x804020), c.system);
    }
}

struct RasterWriteCase {
    bool byte;
    uint32_t address;
    uint16_t value;
    uint16_t reload1, counter1, reload2, counter2, position;
};

// Writes merge first, then take effect; bit 15 loads the counter at once.
TEST_F(MemoryMapTest, RasterRegistersTakeTheMergedValue) {
    RasterWriteCase const cases[] = {
        {false, 0x800150, 0x8123, 0x123, 0x123, 0x1FF, 0, 0},
        {false, 0x800150, 0x0123, 0x123, 0, 0x1FF, 0, 0},
        {false, 0x804152, 0xFFFF, 0x1FF, 0, 0x1FF, 0x1FF, 0},
        {false, 0x800152, 0x0005, 0x1FF, 0, 0x005, 0, 0},
        {true, 0x800150, 0x80, 0x023, 0x023, 0x1FF, 0, 0},  // low byte 0x23 kept from before
        {false, 0x80014E, 0x0081, 0x1FF, 0, 0x1FF, 0, 0x40},
        {false, 0x80014E, 0x0200, 0x1FF, 0, 0x1FF, 0, 0x00},
        {true, 0x80014F, 0xFF, 0x1FF, 0, 0x1FF, 0, 0x7F},
    };
    for (RasterWriteCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " := " << c.value);
        M().Reset();
        // Register 8 backs 0x800150. Its low byte, 0x23, is what the byte write of 0x80 to the
        // high half merges with, giving 0x8023.
        M().video_regs_b[8] = 0x0023;
        if (c.byte)
            M().Write8(c.address, uint8_t(c.value));
        else
            M().Write16(c.address, c.value);
        EXPECT_EQ(M().raster_reload1, c.reload1);
        EXPECT_EQ(M().raster_counter1, c.counter1);
        EXPECT_EQ(M().raster_reload2, c.reload2);
        EXPECT_EQ(M().raster_counter2, c.counter2);
        EXPECT_EQ(M().raster_position, c.position);
    }
}

struct ReadbackCase {
    int32_t speed;
    uint64_t line_end, cycles;
    uint16_t position, stored;
    uint16_t expected;
};

TEST_F(MemoryMapTest, RasterReadbackCountsDownThroughTheLine) {
    ReadbackCase const cases[] = {
        {1, 2048, 1024, 0x40, 0, 0x080},  // line start
        {1, 2048, 1280, 0x40, 0, 0x000},  // 256 cycles in: reached
        {1, 2048, 1284, 0x40, 0, 0x1FE},  // past it: wraps in 9 bits
        {1, 2048, 1027, 0x40, 0, 0x080},  // partial units truncate
        {1, 2048, 1021, 0x40, 0, 0x080},  // before the line start truncates toward zero
        {1, 2048, 1020, 0x40, 0, 0x082},
        {3, 6144, 3472, 0x40, 0, 0x1B8},  // longer lines at speed 3
        {1, 2048, 1024, 0x40, 0x0001, 0x081},  // bit 0 as stored
    };
    for (ReadbackCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycles " << c.cycles);
        M().speed_factor = c.speed;
        M().line_end = c.line_end;
        M().m68k.cycles = c.cycles;
        M().raster_position_in_use = c.position;
        M().video_regs_b[7] = c.stored;
        // Stored bit 0 is ORed into the doubled count.
        EXPECT_EQ(M().Read16(0x80014E), c.expected);
    }
}

// Bit 3 of the low byte at 0x804040 is the sound CPU's run line; its rising edge resets the Z80.
TEST_F(MemoryMapTest, SoundRunLineResetsTheZ80OnItsRisingEdge) {
    struct Step {
        bool byte;
        uint32_t address;
        uint16_t value;
        bool resets;
        uint8_t running;
    };
    Step const steps[] = {
        {false, 0x804040, 0x0008, true, 1}, {false, 0x804040, 0x0008, false, 1},
        {false, 0x804040, 0x0000, false, 0}, {false, 0x804040, 0x0008, true, 1},
        {true, 0x804040, 0x00, false, 1},   // high byte only: the run line is untouched
        {true, 0x804041, 0x00, false, 0},  {true, 0x804041, 0x08, true, 1},
        {false, 0x804040, 0x0007, false, 0},
    };
    for (Step const& s : steps) {
        // A nonzero pc before each step shows a reset as pc 0.
        M().z80.pc = 0x1234;
        if (s.byte)
            M().Write8(s.address, uint8_t(s.value));
        else
            M().Write16(s.address, s.value);
        EXPECT_EQ(M().z80.pc == 0, s.resets) << std::hex << s.address << " := " << s.value;
        // The running flag follows bit 3 of the latest low-byte write; a write of 0x0007 clears
        // it.
        EXPECT_EQ(M().sound_cpu_running, s.running);
    }
}

TEST_F(MemoryMapTest, SoundRunLineRestartsAStandInDriver) {
    struct ModeCase {
        uint32_t mode;
        uint8_t follow_before, follow_after;
    };
    // The `follow` flag changes only on the rising edge, from 1 to 0 in mode 1 and from 0 to 1 in
    // mode 2.
    ModeCase const cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}};  // z80: driver untouched
    std::vector<uint8_t> sound_program(0x8000);
    for (ModeCase const& c : cases) {
        M().sound_driver = std::make_unique<korvex::SoundDriver>(sound_program.data(), sound_program.size(),
                                                                 M().shared_ram,
                                                                 [](uint8_t, uint16_t, uint32_t) {});
        M().sound_mode = c.mode;
        M().sound_driver->follow = c.follow_before;
        // Clearing the line first makes the next write a rising edge, whatever the fixture left.
        M().Write16(0x804040, 0x0000);
        M().Write16(0x804040, 0x0008);
        EXPECT_EQ(M().sound_driver->follow, c.follow_after) << "mode " << c.mode;
    }
}

}  // namespace
