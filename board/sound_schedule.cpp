#include <algorithm>

#include "board/machine.h"
#include "board/schedule_timing.h"
#include "translated/run_z80.h"

namespace korvex {

void Machine::QueueChipWrite(uint8_t reg, uint16_t value, uint32_t delay) {
    if (sound_mode == kSoundCheck) {
        driver_writes.push_back(ChipWrite{reg, value, 0, delay});
        return;
    }
    MakeDueSamples();  // the queue's timing counts from the writes those samples send
    if (chip_queue.empty()) next_write_time = std::max(z80.cycles, last_write_time) + delay;
    chip_queue.push_back(ChipWrite{reg, value, 0, delay});
}

void Machine::SendQueuedWrite() {
    ChipWrite write = chip_queue.front();
    chip_queue.pop_front();
    qsound.WritePort(0, uint8_t(write.value >> 8));
    qsound.WritePort(1, uint8_t(write.value & 0xFF));
    qsound.WritePort(2, write.reg);
    last_write_time = next_sample_time;
    if (!chip_queue.empty()) next_write_time = next_sample_time + chip_queue.front().time;
}

void Machine::RunSound(uint32_t cycles) {
    AdvanceSound(cycles);
    MakeDueSamples();
}

// The sound clock and what runs on it. Samples wait until something needs them: the Z80's next
// instructions, a queued chip write, the end of the frame.
void Machine::AdvanceSound(uint32_t cycles) {
    sound_target += cycles;
    const bool z80_runs = sound_cpu_running && sound_mode != kSoundDriver;
    while (z80.cycles < sound_target) {
        uint64_t step = std::min(sound_target, next_timer);
        if (z80_runs) {
            MakeDueSamples();
            step = std::min(step, next_sample_time);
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
    }
    if (sound_mode == kSoundCheck) CompareSoundWrites();
}

// Every sample due by the sound clock, the first queued driver write sent before the sample at
// whose time it is due (at most one a sample); the chip makes the pairs between writes in one call.
void Machine::MakeDueSamples() {
    while (next_sample_time <= z80.cycles) {
        if (!chip_queue.empty() && next_write_time <= next_sample_time) SendQueuedWrite();
        uint64_t due = SamplesDueBy(z80.cycles);
        if (!chip_queue.empty()) due = std::min(due, next_write_time == 0 ? 0 : SamplesDueBy(next_write_time - 1));
        const uint64_t count = std::max<uint64_t>(due, sample_count + 1) - sample_count;
        const size_t at = samples.size();
        samples.resize(at + 2 * count);
        qsound.Sample(samples.data() + at, count);
        sample_count += count;
        next_sample_time = SampleTime(sample_count);
    }
}

}  // namespace korvex
