#pragma once
#include <cstdint>

// The board's timing: a frame of 262 lines, each 1024 68000 cycles at speed factor 1 and 512
// Z80 cycles; the sound side's 250 Hz timer and its samples at 24,038 Hz on the 8 MHz Z80 clock.
namespace korvex {

inline constexpr int kLinesPerFrame = 262;
inline constexpr int kVblankLine = 240;
inline constexpr uint64_t kCyclesPerLine = 1024;
inline constexpr uint32_t kZ80CyclesPerLine = 512;
inline constexpr uint64_t kZ80CyclesPerFrame = uint64_t(kZ80CyclesPerLine) * kLinesPerFrame;
inline constexpr uint64_t kTimerPeriod = 32000;  // Z80 cycles: 250 Hz at 8 MHz
inline constexpr uint64_t kZ80Clock = 8000000;
inline constexpr uint64_t kSampleRate = 24038;
// Z80 cycles from one sample to the next, rounded up.
inline constexpr uint64_t kSamplePeriod = (kZ80Clock + kSampleRate - 1) / kSampleRate;
// Queued driver writes go out one a sample at most, each its delay after the one before; a
// running board has sent the last of them within a second.
inline constexpr uint64_t kQueueSpan = kZ80Clock;
inline constexpr uint64_t kMostQueuedWrites = kQueueSpan / kSamplePeriod + 1;
// The fastest speed factor the board runs at: its 68000 cycle count then lasts for decades.
inline constexpr int32_t kFastestSpeed = 1024;

// Sample k (from 0 after a reset) is due at (k + 1) * 8,000,000 / 24,038.
constexpr uint64_t SampleTime(uint64_t count) { return (count + 1) * kZ80Clock / kSampleRate; }

// Samples due at or before the given time, counted from 0: those k with SampleTime(k) <= time.
constexpr uint64_t SamplesDueBy(uint64_t time) { return ((time + 1) * kSampleRate - 1) / kZ80Clock; }

}  // namespace korvex
