// What a running board reaches, checked when a state loads. Every value that steers the frame
// and sound schedules, sizes what they make or picks memory has to be one a run produces,
// relative to the frame it was saved at, so no damaged state can make a frame's work grow.
#include <algorithm>

#include "board/machine.h"
#include "board/schedule_timing.h"

namespace korvex {

namespace {

// More frames than any run reaches (over two years at 60 a second); the clocks of that many
// frames, at the fastest speed factor, and their sample arithmetic stay inside 64 bits.
constexpr uint64_t kMostFrames = uint64_t(1) << 32;
constexpr uint64_t kMostLines = kMostFrames * kLinesPerFrame;
static_assert(kMostLines * kCyclesPerLine * kFastestSpeed < UINT64_MAX / 2);
static_assert((kMostLines + kLinesPerFrame) * kZ80CyclesPerLine < UINT64_MAX / kSampleRate);
static_assert(SamplesDueBy(kMostLines * kZ80CyclesPerLine) < UINT64_MAX / kZ80Clock);
// Translated code stops at a block start, a rewrite after its routine: past the line's end by
// far less than a frame.
constexpr uint64_t kM68KOverrun = kCyclesPerLine * kLinesPerFrame;
// An idle skip waits at most a frame at the fastest speed factor.
constexpr uint64_t kMostIdleCycles = kCyclesPerLine * kLinesPerFrame * kFastestSpeed;
constexpr uint64_t kSamplesPerFrame = SamplesDueBy(kZ80CyclesPerFrame);
constexpr uint16_t kRasterLines = 0x1FF;
constexpr uint16_t kRasterPositions = 0xFF;
constexpr uint8_t kZ80Banks = 15;

bool IsFlag(uint8_t value) { return value <= 1; }

// base <= value <= base + most: a value short of base wraps far past it.
bool Within(uint64_t value, uint64_t base, uint64_t most) { return value - base <= most; }

// Lines run since the reset: the first frame runs lines 0-239, every later one 262 from line 240.
uint64_t LinesRun(const Machine& m) {
    if (m.frame_count == 0) return uint64_t(m.line);
    return uint64_t(kVblankLine) + uint64_t(kLinesPerFrame) * (m.frame_count - 1) +
           uint64_t((m.line + kLinesPerFrame - kVblankLine) % kLinesPerFrame);
}

bool FrameReachable(const Machine& m) {
    return m.line >= 0 && m.line < kLinesPerFrame && m.frame_count <= kMostFrames;
}

bool RasterReachable(const Machine& m) {
    return IsFlag(m.vblank_flag) && IsFlag(m.raster_flag) && m.raster_counter1 <= kRasterLines &&
           m.raster_counter2 <= kRasterLines && m.raster_reload1 <= kRasterLines &&
           m.raster_reload2 <= kRasterLines && m.raster_position <= kRasterPositions &&
           m.raster_position_in_use <= kRasterPositions;
}

// Every line adds 1024 cycles times a speed factor of 1 to kFastestSpeed to the line end; the
// 68000 stops at or a little past it.
bool M68KClockReachable(const Machine& m, uint64_t lines) {
    const uint64_t line_cycles = m.line_end / kCyclesPerLine;
    if (m.line_end % kCyclesPerLine != 0 || line_cycles < lines || line_cycles > lines * kFastestSpeed) return false;
    return Within(m.m68k.cycles, m.line_end, kM68KOverrun) && m.m68k.idle_cycles <= kMostIdleCycles;
}

// The sound clock is where the frame schedule puts it, the Z80 at most a little past it, the
// timer the next one due, and the samples made up to the clock (within a frame of it).
bool SoundClockReachable(const Machine& m, uint64_t lines) {
    const uint64_t clock = m.z80.cycles;
    if (m.sound_target != lines * kZ80CyclesPerLine || !Within(clock, m.sound_target, kZ80CyclesPerFrame))
        return false;
    if (m.next_timer != (clock / kTimerPeriod + 1) * kTimerPeriod) return false;
    const uint64_t due = SamplesDueBy(clock);
    return Within(due, m.sample_count, kSamplesPerFrame) && m.next_sample_time == SampleTime(m.sample_count) &&
           IsFlag(m.sound_cpu_running) && IsFlag(m.driver_tick_pending) && m.z80_bank <= kZ80Banks;
}

// Writes go out at sample times already made. The first queued one is due its delay after
// the clock at most, each later one its delay (and a sample at least) after the one before,
// the last of them within the queue's span.
bool QueueReachable(const Machine& m) {
    const uint64_t clock = m.z80.cycles;
    if (m.last_write_time > clock) return false;
    if (m.chip_queue.empty()) return true;
    if (m.next_write_time < m.last_write_time || m.next_write_time > clock + m.chip_queue.front().time) return false;
    const uint64_t latest = clock + kQueueSpan;
    uint64_t due = m.next_write_time;
    for (size_t k = 1; k < m.chip_queue.size() && due <= latest; ++k)
        due += std::max<uint64_t>(m.chip_queue[k].time, kSamplePeriod);
    return due <= latest;
}

// The driver's ring indices move a whole command at a time.
bool DriverReachable(const Machine& m) {
    if (!m.sound_driver) return true;
    const SoundDriverState& s = m.sound_driver->state;
    return s.ring_read % SoundDriverState::kCommandBytes == 0 && s.ring_write % SoundDriverState::kCommandBytes == 0;
}

}  // namespace

bool Machine::StateReachable() const {
    if (!FrameReachable(*this)) return false;
    const uint64_t lines = LinesRun(*this);
    return object_bank <= 1 && RasterReachable(*this) && M68KClockReachable(*this, lines) &&
           SoundClockReachable(*this, lines) && QueueReachable(*this) && DriverReachable(*this);
}

}  // namespace korvex
