// The sound check on hand-filled write lists: the difference report, a side that runs ahead or
// stops, the end of a check run, and the timing statistics.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_program.h"

using namespace korvex;

namespace {

struct CheckBoard {
    RomSet rom;
    std::unique_ptr<Machine> machine;

    explicit CheckBoard(const SoundProgramFixture& sound = SoundProgramFixture{})
        : rom(TestProgram{}.RomWithDriver(sound)), machine(std::make_unique<Machine>(rom)) {
        machine->sound_mode = Machine::kSoundCheck;
    }
};

// Runs `action` in a child process with standard error sent to a file; the parent gets the text.
template <typename Action>
std::string ReportOfDeath(Action action) {
    const std::string path = testing::TempDir() + "sound_check_report_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            if (std::freopen(path.c_str(), "w", stderr) == nullptr) std::exit(1);
            action();
        },
        testing::ExitedWithCode(3), "");
    std::ifstream in(path);
    std::string report(std::istreambuf_iterator<char>(in), {});
    std::remove(path.c_str());
    return report;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Z80 write k of a run: register 0x40 + k; the driver's twin has no address and its own delay.
ChipWrite Z80Write(uint32_t k) { return {uint8_t(0x40 + k), uint16_t(0x2000 + k), uint16_t(0x200 + k), 90}; }
ChipWrite DriverWrite(uint32_t k) { return {uint8_t(0x40 + k), uint16_t(0x2000 + k), 0, 140}; }

// Thirty equal pairs in an earlier call, then a difference at pending index 8 with the Z80 side
// 21 writes long and the driver side 12.
TEST(SoundCheck, ReportAroundTheFirstDifference) {
    CheckBoard board;
    Machine& m = *board.machine;
    for (uint32_t k = 0; k < 30; ++k) {
        m.z80_writes.push_back({uint8_t(k), uint16_t(0x1000 + k), uint16_t(0x100 + k), 5});
        m.driver_writes.push_back({uint8_t(k), uint16_t(0x1000 + k), 0, 500});
    }
    m.CompareSoundWrites();
    ASSERT_EQ(m.compared_chip_writes, 30u);  // only register and value are compared
    for (uint32_t k = 0; k < 21; ++k) m.z80_writes.push_back(Z80Write(k));
    for (uint32_t k = 0; k < 12; ++k) m.driver_writes.push_back(DriverWrite(k));
    m.z80_writes[8].reg = m.driver_writes[8].reg = 0x85;
    m.driver_writes[8].value = 0x3008;
    for (size_t k = 0; k < Machine::kZ80RamSize; ++k) m.z80_ram[k] = uint8_t(k);
    m.frame_count = 77;

    const std::vector<std::string> lines = Lines(ReportOfDeath([&] { m.CompareSoundWrites(); }));
    const std::vector<std::string> expected = {
        "sound driver differs from the Z80 at chip write 38 (frame 77)",
        "  before: 06=1006@0106 07=1007@0107 08=1008@0108 09=1009@0109 0A=100A@010A 0B=100B@010B 0C=100C@010C "
        "0D=100D@010D 0E=100E@010E 0F=100F@010F 10=1010@0110 11=1011@0111 12=1012@0112 13=1013@0113 "
        "14=1014@0114 15=1015@0115 16=1016@0116 17=1017@0117 18=1018@0118 19=1019@0119 1A=101A@011A "
        "1B=101B@011B 1C=101C@011C 1D=101D@011D 40=2000@0200 41=2001@0201 42=2002@0202 43=2003@0203 "
        "44=2004@0204 45=2005@0205 46=2006@0206 47=2007@0207",
        "  Z80:    42=2002@0202 43=2003@0203 44=2004@0204 45=2005@0205 46=2006@0206 47=2007@0207 >85=2008@0208 "
        "49=2009@0209 4A=200A@020A 4B=200B@020B 4C=200C@020C 4D=200D@020D 4E=200E@020E 4F=200F@020F "
        "50=2010@0210 51=2011@0211",
        "  driver: 42=2002 43=2003 44=2004 45=2005 46=2006 47=2007 >85=3008 49=2009 4A=200A 4B=200B",
        "  driver ADPCM 0:",
        "  driver ADPCM 1:",
        "  driver ADPCM 2:",
        "  driver effect 5:",
        "  driver music 5:",
        "  Z80 effect 5:  08 09 0A 0B 0C 0D 0E 0F  10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F  20 21 22 23 "
        "24 25 26 27  28 29 2A 2B 2C 2D 2E 2F  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F  40 41 42 43 44 "
        "45 46 47  48 49 4A 4B 4C 4D 4E 4F  50 51 52 53 54 55 56 57  58 59 5A 5B 5C 5D 5E 5F  60 61 62 63 64 65 "
        "66 67  68 69 6A 6B 6C 6D 6E 6F",
        "  Z80 music 5:  88 89 8A 8B 8C 8D 8E 8F  90 91 92 93 94 95 96 97  98 99 9A 9B 9C 9D 9E 9F  A0 A1 A2 A3 "
        "A4 A5 A6 A7  A8 A9 AA AB AC AD AE AF  B0 B1 B2 B3 B4 B5 B6 B7  B8 B9 BA BB BC BD BE BF  C0 C1 C2 C3 C4 "
        "C5 C6 C7  C8 C9 CA CB CC CD CE CF  D0 D1 D2 D3 D4 D5 D6 D7  D8 D9 DA DB DC DD DE DF  E0 E1 E2 E3 E4 E5 "
        "E6 E7  E8 E9 EA EB EC ED EE EF",
        "  Z80 ADPCM 0:  00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F  10 11 12 13 14 15 16 17",
        "  Z80 ADPCM 1:  18 19 1A 1B 1C 1D 1E 1F  20 21 22 23 24 25 26 27  28 29 2A 2B 2C 2D 2E 2F",
        "  Z80 ADPCM 2:  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F  40 41 42 43 44 45 46 47",
        "  Z80 stereo 08",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k >= 4 && k < 9)  // the driver's own dump: only which slot or voice
            EXPECT_EQ(lines[k].substr(0, expected[k].size()), expected[k]);
        else
            EXPECT_EQ(lines[k], expected[k]) << k;
    }
}

// The voice whose state is dumped comes from the Z80's register; a difference at the first
// pending pair marks the first entry of both windows.
TEST(SoundCheck, ReportDumpsTheVoiceOfTheRegister) {
    const struct {
        uint8_t reg;
        unsigned voice;
    } cases[] = {{0x85, 5}, {0x2E, 5}, {0x00, 0}, {0x7F, 15}, {0xCA, 10}};
    for (const auto& c : cases) {
        CheckBoard board;
        Machine& m = *board.machine;
        m.z80_writes = {{c.reg, 0x1111, 0x0300, 1}};
        m.driver_writes = {{c.reg, 0x2222, 0, 1}, DriverWrite(1)};
        const std::vector<std::string> lines = Lines(ReportOfDeath([&] { m.CompareSoundWrites(); }));
        ASSERT_EQ(lines.size(), 15u) << int(c.reg);
        char text[64];
        std::snprintf(text, sizeof(text), "  Z80:    >%02X=1111@0300", c.reg);
        EXPECT_EQ(lines[2], text);
        std::snprintf(text, sizeof(text), "  driver: >%02X=2222 41=2001", c.reg);
        EXPECT_EQ(lines[3], text);
        const std::string voice = std::to_string(c.voice) + ":";
        const std::string heads[] = {"  driver effect " + voice, "  driver music " + voice, "  Z80 effect " + voice,
                                     "  Z80 music " + voice};
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(lines[7 + k].substr(0, heads[k].size()), heads[k]) << int(c.reg);
    }
}

// A side may run ahead by up to 1024 writes; beyond that the other has stopped writing, which
// is reported at the first write that has no partner.
TEST(SoundCheck, SideRunningFarAheadIsADifference) {
    const struct {
        uint32_t z80, driver;
        bool reported;
        std::string first_line, marked;
    } cases[] = {
        {1024, 0, false, "", ""},
        {0, 1024, false, "", ""},
        {1025, 0, true, "sound driver differs from the Z80 at chip write 0 (frame 0)", " >40=2000@0200"},
        {5, 1030, true, "sound driver differs from the Z80 at chip write 5 (frame 0)", " >45=2005 46=2006"},
    };
    for (const auto& c : cases) {
        CheckBoard board;
        Machine& m = *board.machine;
        for (uint32_t k = 0; k < c.z80; ++k) m.z80_writes.push_back(Z80Write(k % 64));
        for (uint32_t k = 0; k < c.driver; ++k) m.driver_writes.push_back(DriverWrite(k % 64));
        if (!c.reported) {
            m.CompareSoundWrites();
            EXPECT_EQ(m.z80_writes.size() + m.driver_writes.size(), 1024u);
            continue;
        }
        const std::vector<std::string> lines = Lines(ReportOfDeath([&] { m.CompareSoundWrites(); }));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], c.first_line);
        // The side that ran ahead shows its writes from the marker on; the other shows none.
        const std::string ahead = c.z80 > c.driver ? lines[2] : lines[3];
        const std::string behind = c.z80 > c.driver ? lines[3] : lines[2];
        EXPECT_NE(ahead.find(c.marked), std::string::npos) << ahead;
        EXPECT_EQ(behind.find('='), std::string::npos) << behind;
    }
}

// At the end of a check run the Z80 gets time to make the write the driver has made already;
// a write still without a partner then is a difference.
TEST(SoundCheck, EndOfRunWaitsForTheSideBehind) {
    SoundProgramFixture sound;
    // ld a,12h; ld (D000h),a; ld a,34h; ld (D001h),a; ld a,05h; ld (D002h),a; halt
    sound.Bytes(0, {0x3E, 0x12, 0x32, 0x00, 0xD0, 0x3E, 0x34, 0x32, 0x01, 0xD0, 0x3E, 0x05, 0x32, 0x02, 0xD0, 0x76});
    const struct {
        uint16_t driver_value;
        uint8_t z80_running;
        bool reported;
    } cases[] = {
        {0x1234, 1, false},
        {0x1235, 1, true},
        {0x1234, 0, true},  // held in reset, the Z80 never writes
    };
    for (const auto& c : cases) {
        CheckBoard board(sound);
        Machine& m = *board.machine;
        m.sound_cpu_running = c.z80_running;
        m.driver_writes = {{0x05, c.driver_value, 0, 100}};
        if (!c.reported) {
            m.FinishSoundCheck();
            EXPECT_EQ(m.compared_chip_writes, 1u);
            continue;
        }
        const std::vector<std::string> lines = Lines(ReportOfDeath([&] { m.FinishSoundCheck(); }));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], "sound driver differs from the Z80 at chip write 0 (frame 0)");
        EXPECT_EQ(lines[3], "  driver: >05=" + std::string(c.driver_value == 0x1234 ? "1234" : "1235"));
    }
}

// The two reports of writes without a partner end with a line that says which case it is;
// a difference of values has no such line.
TEST(SoundCheck, WritesWithoutAPartnerSayHowTheSidesCameApart) {
    const struct {
        uint32_t z80, driver;
        bool at_end;
        std::string last_line;
    } cases[] = {
        {1025, 0, false, "  the Z80 ran more than 1,024 writes ahead of the driver"},
        {3, 1030, false, "  the driver ran more than 1,024 writes ahead of the Z80"},
        {0, 2, true, "  the Z80 stopped writing: the driver made 2 writes more by the end of the run"},
        {1, 1, false, "  Z80 stereo 00"},
    };
    for (const auto& c : cases) {
        CheckBoard board;
        Machine& m = *board.machine;
        for (uint32_t k = 0; k < c.z80; ++k) m.z80_writes.push_back(Z80Write(k % 64));
        for (uint32_t k = 0; k < c.driver; ++k) m.driver_writes.push_back(DriverWrite(k % 64));
        if (c.z80 == c.driver) m.driver_writes[0].value ^= 1;
        const std::vector<std::string> lines =
            Lines(ReportOfDeath([&] { c.at_end ? m.FinishSoundCheck() : m.CompareSoundWrites(); }));
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0].substr(0, 36), "sound driver differs from the Z80 at");
        EXPECT_EQ(lines.back(), c.last_line);
    }
}

TEST(SoundCheck, GapsReport) {
    const struct {
        bool gaps;
        std::vector<std::pair<ChipWrite, ChipWrite>> pairs;  // Z80 write, driver write
        std::string report;
    } cases[] = {
        {false, {{{1, 1, 0x0123, 10}, {1, 1, 0, 30}}}, ""},
        {true, {}, "  in all: Z80 0 cycles, driver 0 (0.0%)\n"},
        {true,
         {{{1, 1, 0x0123, 10}, {1, 1, 0, 30}}, {{2, 2, 0x0100, 7}, {2, 2, 0, 3}}, {{3, 3, 0x0123, 21}, {3, 3, 0, 50}}},
         "  write at 0100:        1 times, Z80      7 cycles on average, driver      3\n"
         "  write at 0123:        2 times, Z80     15 cycles on average, driver     40\n"
         "  in all: Z80 38 cycles, driver 83 (218.4%)\n"},
        {true,
         {{{1, 1, 0xFFFF, 0}, {1, 1, 0, 5}}},
         "  write at FFFF:        1 times, Z80      0 cycles on average, driver      5\n"
         "  in all: Z80 0 cycles, driver 5 (500.0%)\n"},
    };
    for (const auto& c : cases) {
        if (c.gaps)
            setenv("KORVEX_SOUND_GAPS", "", 1);
        else
            unsetenv("KORVEX_SOUND_GAPS");
        CheckBoard board;
        unsetenv("KORVEX_SOUND_GAPS");  // read once, when the board is built
        Machine& m = *board.machine;
        for (const auto& [z80, driver] : c.pairs) {
            m.z80_writes.push_back(z80);
            m.driver_writes.push_back(driver);
        }
        m.CompareSoundWrites();
        EXPECT_EQ(m.compared_chip_writes, c.pairs.size());
        testing::internal::CaptureStderr();
        m.SoundGapsReport();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
    }
}

}  // namespace
