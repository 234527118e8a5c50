#include <algorithm>

#include "sound/qsound.h"
#include "sound/qsound_pan.h"

namespace korvex {

namespace {

// The chip's sums and products are 32-bit and wrap around.
int32_t Wrap(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

int16_t Low16(int32_t value) { return int16_t(uint16_t(uint32_t(value))); }

// The floor is -32767, not -32768.
int16_t Saturate(int32_t sum) {
    if (sum < -536870911) return -32767;
    if (sum > 536870911) return 32767;
    return int16_t(std::clamp((sum + 0x1000) >> 13, -32767, 32767));
}

int PanIndex(uint16_t pan) { return std::clamp(int(pan) - 0x110, 0, 32); }

}  // namespace

void QSound::Sample(int16_t out[2]) {
    if (silent_left != 0) {
        --silent_left;
        out[0] = out[1] = 0;
        return;
    }
    status = 0x80;

    int32_t delay = int32_t(echo_length) - (mode == 0 ? 1364 : 1340);
    delay_length = uint16_t(std::clamp(delay, 0, kDelayLineSize));

    int16_t output[kVoices];
    int32_t echo_input = 0;
    for (int v = 0; v < kVoices; ++v) {
        QSoundVoice& voice = voices[v];
        output[v] = Low16((ReadSample(voice) * 256 * voice.volume) >> 14);
        echo_input = Wrap(int64_t(echo_input) + int64_t(output[v]) * voice.echo_send * 4);
        StepVoice(voice);
    }

    int32_t echo = delay > 0 ? RunEcho(echo_input) : 0;
    int32_t left = echo;
    int32_t right = echo;
    for (int v = 0; v < kVoices; ++v) {
        int k = PanIndex(pan[v]);
        left = Wrap(int64_t(left) + int64_t(output[v]) * kQSoundPanCurve[k]);
        right = Wrap(int64_t(right) + int64_t(output[v]) * kQSoundPanCurve[32 - k]);
    }
    out[0] = Saturate(left);
    out[1] = Saturate(right);

    CheckResetRequest();
}

// The byte at the voice's position before it steps; no interpolation. Past the ROM is silence.
int16_t QSound::ReadSample(QSoundVoice const& voice) const {
    size_t index = size_t(voice.bank & 0x7FFF) * 0x10000 + voice.address;
    return index < samples_length ? int8_t(samples[index]) : 0;
}

// Position in 1/4096 samples; the end test is made once, on the stepped position, and the
// result is held to a signed 28-bit range.
void QSound::StepVoice(QSoundVoice& voice) {
    int32_t position = int32_t(int16_t(voice.address)) * 4096 + (voice.phase >> 4) + voice.rate;
    if ((position >> 12) >= voice.end_address) position -= int32_t(voice.loop_length) * 4096;
    position = std::clamp(position, -134217728, 134217727);
    voice.phase = uint16_t(uint32_t(position) << 4);
    voice.address = uint16_t(position >> 12);
}

// One step of the delay line; returns the echo's share of both sides.
int32_t QSound::RunEcho(int32_t echo_input) {
    int16_t& entry = delay_line[delay_position];
    int32_t current = entry;
    int32_t previous = last_delay_sample;
    last_delay_sample = entry;
    int32_t mean = (current + previous) >> 1;  // two-tap low-pass
    entry = Low16(Wrap(int64_t(echo_input) + int64_t(echo_feedback) * mean * 4) >> 16);
    if (++delay_position >= delay_length) delay_position = 0;
    return mean * 16384;
}

// Every sixth computed sample the reset-request register is looked at.
void QSound::CheckResetRequest() {
    if (++sample_counter <= 5) return;
    sample_counter = 0;
    if (reset_request == kResetRequestMode0) Reset(0);
    else if (reset_request == kResetRequestMode1) Reset(1);
}

}  // namespace korvex
