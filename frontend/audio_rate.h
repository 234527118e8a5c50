#pragma once

namespace port {

// One second of the stream: 24,038 sample frames of two 16-bit channels.
constexpr double kStreamBytesPerSecond = 96152.0;

// What the rate control does with the queue before a frame's sound goes in.
struct AudioRate {
    bool clear = false;   // too much waiting: throw the queue away
    double ratio = 1.0;   // the playing speed's share of the frequency ratio
    double queued = 0.0;  // seconds waiting at the playing speed (0 after a clear)
};

// Steers the queue towards 28 ms: more than 110 ms is thrown away, and the stream plays up
// to 2 % faster or slower by how far the queue is off. At speed 1/divisor the stream plays
// at ratio / divisor, so what waits counts divisor times.
AudioRate ControlAudioRate(int queued_bytes, int divisor);

}  // namespace port
