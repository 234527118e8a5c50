#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/eeprom.h"
#include "board/m68k.h"
#include "board/m68k_bus.h"
#include "board/romset/rom_set.h"
#include "board/video.h"
#include "board/z80_bus.h"
#include "sound/chip_write.h"
#include "sound/qsound.h"
#include "sound/sound_driver.h"
#include "sound/z80.h"

class StateStream;

namespace korvex {

// Per Z80 program address of a chip write: writes, Z80 cycles and driver delays summed.
struct SoundGap {
    uint64_t count = 0;
    uint64_t z80_cycles = 0;
    uint64_t driver_cycles = 0;
};

// The whole arcade board. Plain data with public members: the runner writes inputs and modes
// straight in and reads the picture and samples straight out. Memories never move after
// construction because the CPU contexts and translated code keep pointers into them.
class Machine : public M68KBus, public Z80Bus {
public:
    static constexpr size_t kWorkRamSize = 0x10000;
    static constexpr size_t kGraphicsRamSize = 0x30000;
    static constexpr size_t kObjectRamSize = 0x4000;
    static constexpr size_t kAuxRamSize = 0x4000;
    static constexpr size_t kSharedRamSize = 0x1000;
    static constexpr size_t kZ80RamSize = 0x1000;
    static constexpr int kPictureWidth = 512;
    static constexpr int kPictureHeight = 224;
    // 68000 map: work RAM above kWorkRamStart, program below kProgramEnd, graphics RAM.
    static constexpr uint32_t kWorkRamStart = 0xFF0000;
    static constexpr uint32_t kProgramEnd = 0x400000;
    static constexpr uint32_t kGraphicsRamStart = 0x900000;

    explicit Machine(RomSet const& rom);
    ~Machine() override;
    Machine(Machine const&) = delete;
    Machine& operator=(Machine const&) = delete;

    void Reset();
    void Serialize(StateStream& stream);

    // Frame schedule: one frame is 262 lines; RunFrame repeats RunLine up to the vertical blank.
    void RunFrame();
    void RunLine();
    // Sound side: advances the sound clock by the given Z80 cycles.
    void RunSound(uint32_t cycles);
    // The sound driver's way to the chip: queued, or recorded in sound mode check.
    void QueueChipWrite(uint8_t reg, uint16_t value, uint32_t delay);
    void CompareSoundWrites();
    // End of a check run: writes that still have no partner after the sound side has had time
    // to catch up are a difference.
    void FinishSoundCheck();
    void SoundGapsReport();

    // 68000 side (memory map).
    uint8_t Read8(uint32_t address) override;
    uint16_t Read16(uint32_t address) override;
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;
    uint16_t Fetch16(uint32_t address) override;
    void AcknowledgeInterrupt(int level) override;
    uint16_t ReadIo(uint32_t address);
    void WriteIo(uint32_t address, uint16_t value, uint16_t byte_mask);

    // Z80 side.
    static constexpr uint32_t kSoundZ80 = 0, kSoundDriver = 1, kSoundCheck = 2;

    uint8_t Read(uint16_t address) override;
    void Write(uint16_t address, uint8_t value) override;
    bool IsBankPort(uint16_t address) override { return address == 0xD003; }
    uint8_t Bank() override { return z80_bank; }
    void SetBank(uint8_t bank) override { z80_bank = bank; }

    int32_t speed_factor = 1;
    std::vector<int16_t> samples;
    uint32_t m68k_run_mode = 0;
    uint32_t z80_run_mode = 0;
    uint32_t sound_mode = 0;  // 0 z80, 1 driver, 2 check
    std::unique_ptr<SoundDriver> sound_driver;
    uint64_t compared_chip_writes = 0;
    uint16_t p1_bits = 0, p2_bits = 0;
    uint8_t service_switch = 0, test_switch = 0;

    M68K m68k;
    Z80 z80;
    QSound qsound;
    Video video;
    Eeprom eeprom;

    std::vector<uint8_t> work_ram;
    std::vector<uint8_t> graphics_ram;
    std::vector<uint8_t> object_ram;
    std::vector<uint8_t> aux_ram;
    uint8_t shared_ram[kSharedRamSize] = {};
    uint8_t z80_ram[kZ80RamSize] = {};
    uint16_t video_regs_a[32] = {};
    uint16_t video_regs_b[32] = {};
    uint16_t output_regs[6] = {};

    uint64_t frame_count = 0;
    RomSet const* rom;
    std::vector<uint32_t> picture;
    int32_t line_pitch = 384;
    int32_t line = 0;
    uint64_t line_end = 0;
    uint8_t vblank_flag = 0, raster_flag = 0;
    uint16_t raster_counter1 = 0, raster_counter2 = 0, raster_position_in_use = 0;
    uint16_t raster_reload1 = 0, raster_reload2 = 0, raster_position = 0;
    uint8_t object_bank = 0;
    uint8_t sound_cpu_running = 0;
    uint8_t z80_bank = 0;
    uint64_t sound_target = 0;
    uint64_t next_timer = 0;
    uint64_t sample_count = 0;
    uint64_t next_sample_time = 0;
    std::deque<ChipWrite> chip_queue;  // sent from its front, one a sample at most
    uint64_t next_write_time = 0, last_write_time = 0;
    uint64_t last_z80_event_time = 0;
    std::vector<ChipWrite> z80_writes, driver_writes;
    std::vector<ChipWrite> compared_history;
    uint16_t data_latch_copy = 0;
    uint8_t shared_ram_override = 0;  // set by the sound test: Z80 reads of 0xCFFE give 0
    uint8_t driver_tick_pending = 0;
    std::unique_ptr<std::map<uint16_t, SoundGap>> sound_gaps;
    int8_t log_sound_commands = -1;  // KORVEX_SOUND_COMMANDS, looked up at the first command taken

private:
    void MapDirectPages();
    void AdvanceSound(uint32_t cycles);
    void MakeDueSamples();
    void SendQueuedWrite();
    void WriteQSoundPort(int port, uint8_t value);
    void WriteZ80Ram(uint16_t address, uint8_t value);
    [[noreturn]] void ReportSoundDifference(size_t index, const std::string& why = {});
    void SerializeFields(StateStream& stream);
    // Whether the loaded values are ones a running board reaches (reachable_state.cpp).
    bool StateReachable() const;
};

}  // namespace korvex
