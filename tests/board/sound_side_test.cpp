#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "board/state_stream.h"
#include "common/test_program.h"

using namespace korvex;

TEST(SoundSide, HeldInResetTheClockAndSamplesStillAdvance) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    for (int line = 0; line < 262; ++line) m.RunSound(512);
    EXPECT_EQ(m.samples.size(), 2u * 403);
    EXPECT_EQ(m.sample_count, 403u);
    EXPECT_EQ(m.next_sample_time, 404u * 8000000 / 24038);  // sample 403 is the next one due
    EXPECT_EQ(m.z80.irq, 0);
    EXPECT_EQ(m.z80.cycles, 134144u);
    EXPECT_EQ(m.next_timer, 160000u);
}

// Lines leave their samples for the frame's end; a state saved between lines holds them all,
// as a board that loads it shows.
TEST(SoundSide, StateSavedBetweenLinesHoldsEverySampleDue) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    for (int line = 0; line < 10; ++line) m.RunLine();
    std::vector<uint8_t> state;
    StateStream save(&state, true);
    m.Serialize(save);
    EXPECT_EQ(m.samples.size(), 2u * 15);  // due by 5,120 Z80 cycles

    TestBoard fresh{TestProgram{}};
    StateStream load(&state, false);
    fresh.machine->Serialize(load);
    ASSERT_TRUE(load.Ok());
    EXPECT_EQ(fresh.machine->sample_count, 15u);
    EXPECT_EQ(fresh.machine->next_sample_time, 16u * 8000000 / 24038);
}

TEST(SoundSide, TimerTicksWaitForTheSoundCpuAndRunTheDriverOneStepLater) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.sound_mode = Machine::kSoundDriver;
    m.RunSound(32000);
    EXPECT_EQ(m.driver_tick_pending, 0);  // held in reset: the tick is lost
    m.sound_cpu_running = 1;
    m.RunSound(32000);
    EXPECT_EQ(m.driver_tick_pending, 1);
    m.RunSound(1);
    EXPECT_EQ(m.driver_tick_pending, 0);

    m.sound_mode = Machine::kSoundZ80;
    m.RunSound(32000);
    EXPECT_EQ(m.z80.irq, 1);
}

TEST(SoundSide, QueuedDriverWritesGoOutAtSampleTimesSpacedByTheirDelays) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.RunSound(1000);
    ASSERT_EQ(m.z80.cycles, 1000u);
    m.QueueChipWrite(0x00, 0x1111, 100);
    m.QueueChipWrite(0x01, 0x2222, 0);
    m.QueueChipWrite(0x02, 0x3333, 50);
    EXPECT_EQ(m.next_write_time, 1100u);

    std::vector<uint64_t> sent_at;
    size_t queued = m.chip_queue.size();
    while (!m.chip_queue.empty()) {
        m.RunSound(1);
        if (m.chip_queue.size() < queued) sent_at.push_back(m.last_write_time);
        queued = m.chip_queue.size();
    }
    // Sample times: 332, 665, 998, 1331, 1664, 1996, ...
    EXPECT_EQ(sent_at, (std::vector<uint64_t>{1331, 1664, 1996}));
}

TEST(SoundSide, ResetEmptiesTheChipWriteQueue) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.RunSound(100000);
    m.QueueChipWrite(0x00, 0x1111, 100);
    m.QueueChipWrite(0x01, 0x2222, 5000);
    m.Reset();
    EXPECT_TRUE(m.chip_queue.empty());
    m.QueueChipWrite(0x03, 0x4444, 10);
    EXPECT_EQ(m.next_write_time, 10u);  // timed from the restarted sound clock
}

TEST(SoundSide, CheckModeRecordsBothSidesInsteadOfQueueing) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.sound_mode = Machine::kSoundCheck;
    m.QueueChipWrite(0x05, 0xABCD, 7);
    EXPECT_TRUE(m.chip_queue.empty());
    ASSERT_EQ(m.driver_writes.size(), 1u);

    m.z80.cycles = 250;
    m.z80.pc = 0x1234;
    m.Write(0xD000, 0xAB);
    m.Write(0xD001, 0xCD);
    m.Write(0xD002, 0x05);
    ASSERT_EQ(m.z80_writes.size(), 1u);
    EXPECT_EQ(m.z80_writes[0].value, 0xABCD);
    EXPECT_EQ(m.z80_writes[0].address, 0x1234);
    EXPECT_EQ(m.z80_writes[0].time, 250u);
    m.CompareSoundWrites();
    EXPECT_EQ(m.compared_chip_writes, 1u);
    EXPECT_TRUE(m.z80_writes.empty());
}

// The Z80's write times count from the last sound event; a reset restarts both clocks, so the
// first write after it is timed from the reset, not wrapped round from a time before it.
TEST(SoundSide, ResetRestartsTheCheckedWriteTimes) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.sound_mode = Machine::kSoundCheck;
    m.z80.cycles = 900000;
    m.Write(0xD002, 0x05);
    m.Reset();
    m.z80_writes.clear();
    m.z80.cycles = 300;
    m.Write(0xD002, 0x05);
    ASSERT_EQ(m.z80_writes.size(), 1u);
    EXPECT_EQ(m.z80_writes[0].time, 300u);
}

// The report around the first difference shows the driver's state of the voice the Z80 wrote.
TEST(SoundSide, CheckReportDumpsTheDriverBesideTheZ80) {
    RomSet rom = TestProgram{}.RomWithDriver();
    Machine m(rom);
    m.sound_mode = Machine::kSoundCheck;
    m.sound_driver->state.effect[5].state = 0xFF;
    m.sound_driver->state.music[5].place = 0x5123;
    m.z80_writes.push_back(ChipWrite{0x2E, 0x1000, 0x0123, 40});
    m.driver_writes.push_back(ChipWrite{0x2E, 0x0FFF, 0, 140});
    EXPECT_EXIT(m.CompareSoundWrites(), testing::ExitedWithCode(3),
                "  driver: >2E=0FFF\n"
                "  driver ADPCM 0: [^\n]*\n  driver ADPCM 1: [^\n]*\n  driver ADPCM 2: [^\n]*\n"
                "  driver effect 5: state FF [^\n]*\n"
                "  driver music 5: state 00 [^\n]* place 005123 [^\n]*\n"
                "  Z80 effect 5:");
}

TEST(SoundSide, Z80MapBankWindowAndPorts) {
    RomSet rom = TestProgram{}.Rom();
    rom.sound_program.resize(0x40000);
    for (size_t i = 0; i < rom.sound_program.size(); ++i) rom.sound_program[i] = uint8_t(i >> 14);
    Machine m(rom);
    m.Write(0xD003, 0x13);
    EXPECT_EQ(m.z80_bank, 3);
    EXPECT_EQ(m.Read(0x8000), (3 * 0x4000 + 0x8000) >> 14);
    m.Write(0xD003, 0x0F);
    EXPECT_EQ(m.Read(0x8000), 0xFF);
    EXPECT_EQ(m.Read(0xBFFF), 0xFF);
    EXPECT_EQ(m.Read(0x7FFF), 0x01);
    EXPECT_EQ(m.Read(0xD000), 0xFF);
    m.Write(0xC123, 0x5A);
    EXPECT_EQ(m.shared_ram[0x123], 0x5A);
    m.Write(0xF123, 0xA5);
    EXPECT_EQ(m.Read(0xF123), 0xA5);
    m.RunSound(2000);  // past the four silent samples after power-on
    EXPECT_EQ(m.Read(0xD007), 128);
}

// The context reads ROM and RAM pages straight from memory: every address, byte or word, must
// answer as the map does, a program that ends inside a page and the sound test's override
// included.
TEST(SoundSide, Z80ReadsEveryAddressAsTheMapAnswers) {
    RomSet rom = TestProgram{}.Rom();
    rom.sound_program.resize(0x5801);
    for (size_t i = 0; i < rom.sound_program.size(); ++i) rom.sound_program[i] = uint8_t(i * 7 + (i >> 8));
    Machine m(rom);
    for (size_t i = 0; i < Machine::kSharedRamSize; ++i) m.shared_ram[i] = uint8_t(i * 3 + 1);
    for (size_t i = 0; i < Machine::kZ80RamSize; ++i) m.z80_ram[i] = uint8_t(i * 5 + 2);
    m.z80_bank = 1;
    m.shared_ram_override = 1;
    for (uint32_t address = 0; address < 0x10000; ++address) {
        uint16_t at = uint16_t(address);
        ASSERT_EQ(m.z80.Read8(at), m.Read(at)) << std::hex << address;
        ASSERT_EQ(m.z80.Read16(at), m.Read(at) | m.Read(uint16_t(at + 1)) << 8) << std::hex << address;
    }
}

TEST(SoundSide, SoundCommandLogShowsTheQueuedCommand) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    for (int k = 0; k < 13; ++k) m.z80_ram[0x120 + k] = uint8_t(0xA0 + k);
    m.z80_ram[0x016] = 0x20;
    setenv("KORVEX_SOUND_COMMANDS", "1", 1);
    testing::internal::CaptureStderr();
    m.Write(0xF016, 0x21);
    std::string line = testing::internal::GetCapturedStderr();
    unsetenv("KORVEX_SOUND_COMMANDS");
    EXPECT_EQ(line, "z80   command A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC (frame 0)\n");
    EXPECT_EQ(m.z80_ram[0x016], 0x21);
}

// The log is asked for once: the environment is looked up at the first command taken.
TEST(SoundSide, SoundCommandLogLooksAtTheEnvironmentOnce) {
    TestBoard board{TestProgram{}};
    Machine& m = *board.machine;
    setenv("KORVEX_SOUND_COMMANDS", "1", 1);
    testing::internal::CaptureStderr();
    m.Write(0xF016, 0x01);
    unsetenv("KORVEX_SOUND_COMMANDS");
    m.Write(0xF016, 0x02);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;

    TestBoard quiet{TestProgram{}};
    testing::internal::CaptureStderr();
    quiet.machine->Write(0xF016, 0x01);
    setenv("KORVEX_SOUND_COMMANDS", "1", 1);
    quiet.machine->Write(0xF016, 0x02);
    unsetenv("KORVEX_SOUND_COMMANDS");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
