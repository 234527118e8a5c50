/*
 * Converts the queued bytes to seconds at the playing speed and picks either a clear or a ratio.
 */
#include "frontend/audio_rate.h"

namespace port {

AudioRate ControlAudioRate(int queued_bytes, int divisor) {
    AudioRate rate;
    rate.queued = double(queued_bytes) / kStreamBytesPerSecond * divisor;
    if (rate.queued > 0.11) {
        rate.clear = true;
        rate.ratio = 0.986;
        rate.queued = 0;
        return rate;
    }
    // Example: 48 ms queued gives off 0.01 and ratio 1.01; 8 ms gives 0.99.
    const double off = (rate.queued - 0.028) * 0.5;
    if (off < -0.02) rate.ratio = 0.98;
    else if (off > 0.02) rate.ratio = 1.02;
    else rate.ratio = 1 + off;
    return rate;
}

}  // namespace port
