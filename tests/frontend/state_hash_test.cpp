// The hash log's state hash against a CRC-32 the test lays out itself from the board after the
// frame: every number little-endian, with and without --hash-game and --hash-picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/runner.h"
#include "support/app_process.h"

namespace {

// Byte buffer for the hash. Le appends the low `size` bytes of a value, least significant first,
// so Le(0x1234, 2) adds 0x34 then 0x12; Raw appends bytes as they are.
struct Bytes {
    std::vector<uint8_t> data;
    void Le(uint64_t value, int size) {
        for (int k = 0; k < size; ++k) data.push_back(uint8_t(value >> (8 * k)));
    }
    void Raw(const uint8_t* bytes, size_t size) { data.insert(data.end(), bytes, bytes + size); }
};

// The hash as the log's line states it, laid out field by field.
uint32_t ExpectedHash(const korvex::Machine& m, bool picture_only, bool game_only) {
    Bytes h;
    // With picture_only no machine state goes in, only the picture words below.
    if (!picture_only) {
        const korvex::M68K& cpu = m.m68k;
        for (uint32_t d : cpu.d) h.Le(d, 4);
        for (uint32_t a : cpu.a) h.Le(a, 4);
        h.Le(cpu.pc, 4);
        // The flags packed into one 16-bit value: c at bit 0, v 1, z 2, n 3, x 4, mask from bit 8,
        // s at 13, t at 15.
        h.Le(cpu.c | cpu.v << 1 | cpu.z << 2 | cpu.n << 3 | cpu.x << 4 | cpu.mask << 8 | cpu.s << 13 | cpu.t << 15, 2);
        h.Le(cpu.cycles, 8);
        h.Raw(m.work_ram.data(), m.work_ram.size());
        h.Raw(m.graphics_ram.data(), m.graphics_ram.size());
        h.Raw(m.object_ram.data(), m.object_ram.size());
        // game_only leaves out byte 5 of shared RAM and the whole Z80 part.
        for (size_t j = 0; j < 4096; ++j)
            if (!game_only || j != 5) h.Le(m.shared_ram[j], 1);
        if (!game_only) {
            const korvex::Z80& z = m.z80;
            h.Raw(m.z80_ram, 4096);
            for (uint8_t reg : {z.b, z.c, z.d, z.e, z.h, z.l, z.spare, z.a, z.b2, z.c2, z.d2, z.e2, z.h2, z.l2,
                                z.spare2, z.a2})
                h.Le(reg, 1);
            for (uint16_t word : {z.pc, z.sp, z.ix, z.iy}) h.Le(word, 2);
            // f in the low 16 bits and f2 above them, as one 4-byte value.
            h.Le(z.f + uint32_t(z.f2) * 65536, 4);
            h.Le(z.r, 2);
            h.Le(z.cycles, 8);
        }
        for (uint16_t reg : m.video_regs_a) h.Le(reg, 2);
        for (uint16_t reg : m.video_regs_b) h.Le(reg, 2);
        for (uint16_t reg : m.output_regs) h.Le(reg, 2);
    }
    // Each row counts line_pitch words, so every stored word of every row goes into the hash.
    for (size_t k = 0; k < size_t(m.line_pitch) * korvex::Machine::kPictureHeight; ++k) h.Le(m.picture[k], 4);
    // zlib's crc32 with 0 as the starting value.
    return uint32_t(crc32(0, h.data.data(), uInt(h.data.size())));
}

TEST(StateHash, HashLogLinesHoldTheLaidOutCrc) {
    testfiles::TempFolder folder;
    const struct {
        std::vector<const char*> switches;
        bool picture_only, game_only;
    } cases[] = {
        {{}, false, false},
        {{"--hash-game"}, false, true},
        {{"--hash-picture"}, true, false},
        {{"--hash-game", "--hash-picture"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.switches));
        const std::string log = folder.Path() + "/hash.log";
        std::vector<const char*> argv = {"vtrl_app", "--headless", "--rom", VTRL_TESTROM_DIR "/vtrl.zip", "--sound",
                                         "z80",      "--hash-log", log.c_str()};
        argv.insert(argv.end(), c.switches.begin(), c.switches.end());
        port::Runner runner;
        ASSERT_EQ(port::ParseOptions(int(argv.size()), argv.data(), runner.options), port::ParseResult::Run);
        std::string message;
        ASSERT_TRUE(runner.Open(message)) << message;
        for (int k = 0; k < 40; ++k) runner.Tick();
        // The hash is laid out before Finish is called.
        const uint32_t expected = ExpectedHash(*runner.machine, c.picture_only, c.game_only);
        runner.Finish();
        const std::string text = apptest::ReadFile(log);
        char last[32];
        // The log's 40th line should read the frame number, a space and the hash as eight
        // lowercase hex digits.
        std::snprintf(last, sizeof last, "40 %08x\n", expected);
        ASSERT_GE(text.size(), std::string(last).size());
        // Only the log's last line is compared.
        EXPECT_EQ(text.substr(text.size() - std::string(last).size()), last);
    }
}

}  // namespace
