#include <algorithm>

#include "board/machine.h"
#include "translated/run_z80.h"

namespace korvex {

namespace {

constexpr uint64_t kTimerPeriod = 32000;  // Z80 cycles: 250 Hz at 8 MHz
constexpr uint64_t kZ80Clock = 8000000;
constexpr uint64_t kSampleRate = 24038;

// Sample k (from 0 after a reset) is due at (k + 1) * 8,000,000 / 24,038.
uint64_t SampleTime(uint64_t count) { return (count + 1) * kZ80Clock / kSampleRate; }

}  // namespace

void Machine::QueueChipWrite(uint8_t reg, uint16_t value, uint32_t delay) {
    if (sound_mode == kSoundCheck) {
        driver_writes.push_back(ChipWrite{reg, value, 0, delay});
        return;
    }
    if (chip_queue.empty()) next_write_time = std::max(z80.cycles, last_write_time) + delay;
    chip_queue.push_back(ChipWrite{reg, value, 0, delay});
}

void Machine::SendQueuedWrite() {
    ChipWrite write = chip_queue.front();
    chip_queue.erase(chip_queue.begin());
    qsound.WritePort(0, uint8_t(write.value >> 8));
    qsound.WritePort(1, uint8_t(write.value & 0xFF));
    qsound.WritePort(2, write.reg);
    last_write_time = next_sample_time;
    if (!chip_queue.empty()) next_write_time = next_sample_time + chip_queue.front().time;
}

void Machine::RunSound(uint32_t cycles) {
    sound_target += cycles;
    while (z80.cycles < sound_target) {
        uint64_t step = std::min({sound_target, next_sample_time, next_timer});
        if (sound_cpu_running && sound_mode != kSoundDriver) {
            RunZ80(z80, step, z80_run_mode);
        } else if (driver_tick_pending) {
            driver_tick_pending = 0;
            if (sound_driver) sound_driver->Tick();
        }
        z80.cycles = std::max(z80.cycles, step);

        while (next_timer <= z80.cycles) {
            next_timer += kTimerPeriod;
            if (!sound_cpu_running) continue;
            if (sound_mode == kSoundDriver) {
                driver_tick_pending = 1;
            } else {
                z80.irq = 1;
                if (sound_mode == kSoundCheck && sound_driver) sound_driver->Tick();
            }
        }

        while (next_sample_time <= z80.cycles) {
            if (!chip_queue.empty() && next_write_time <= next_sample_time) SendQueuedWrite();
            int16_t pair[2];
            qsound.Sample(pair);
            samples.push_back(pair[0]);
            samples.push_back(pair[1]);
            ++sample_count;
            next_sample_time = SampleTime(sample_count);
        }
    }
    if (sound_mode == kSoundCheck) CompareSoundWrites();
}

}  // namespace korvex
