#include <algorithm>

#include "sound/qsound.h"
#include "sound/qsound_pan.h"

namespace korvex {

namespace {

// Pairs mixed at a time: the block's sums live on the stack. The per-pair loops of a longer block
// run over whole groups of eight, which the compiler turns into vector instructions; lanes past
// the block's last pair add nothing and are never given out.
constexpr size_t kBlock = 256;
constexpr size_t kGroup = 8;

// Positions are held to a signed 28-bit range of 1/4096 samples.
constexpr int32_t kLowestPosition = -134217728;
constexpr int32_t kHighestPosition = 134217727;

// The chip's sums are 32-bit and wrap around: they are kept unsigned.
struct BlockSums {
    alignas(16) uint32_t left[kBlock];
    alignas(16) uint32_t right[kBlock];
    alignas(16) uint32_t echo[kBlock];
};

// Lanes a block's per-pair loops run over: its pairs alone when they are fewer than a group.
size_t Lanes(size_t count) { return count < kGroup ? count : (count + kGroup - 1) / kGroup * kGroup; }

template <class Body>
inline void ForEachLane(size_t count, Body body) {
    if (count < kGroup) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    for (size_t g = 0; g < Lanes(count); g += kGroup)
        for (size_t j = 0; j < kGroup; ++j) body(g + j);
}

int16_t Low16(int32_t value) { return int16_t(uint16_t(uint32_t(value))); }

// The floor is -32767, not -32768.
inline int16_t Saturate(uint32_t sum) {
    int32_t held = std::clamp(int32_t(sum), -536870911, 536870911);
    return int16_t(std::clamp((held + 0x1000) >> 13, -32767, 32767));
}

int PanIndex(uint16_t pan) { return std::clamp(int(pan) - 0x110, 0, 32); }

// A voice's stepping in locals. The end test is made once, on the stepped position.
struct Stepper {
    int32_t rate, end, loop;  // end and loop in 1/4096 samples

    explicit Stepper(QSoundVoice const& voice)
        : rate(voice.rate), end(int32_t(voice.end_address) * 4096), loop(int32_t(voice.loop_length) * 4096) {}

    int32_t Next(int32_t position) const {
        position += rate;
        if (position >= end) position -= loop;
        return position;
    }
    int32_t NextHeld(int32_t position) const { return std::clamp(Next(position), kLowestPosition, kHighestPosition); }

    // Whether count steps from position can leave the 28-bit range. Only a loop length of 0
    // or more keeps the position from rising past its start plus the steps.
    bool MayLeaveRange(int32_t position, size_t count) const {
        if (loop < 0) return true;
        return int64_t(position) + int64_t(rate) * int64_t(count) > kHighestPosition ||
               std::min(position, end - loop) < kLowestPosition;
    }

    // A voice that sounds nothing only moves.
    int32_t Skip(int32_t position, size_t count) const {
        if (loop == 0) return int32_t(std::min<int64_t>(int64_t(position) + int64_t(rate) * int64_t(count), kHighestPosition));
        if (rate == 0 && position < end) return position;
        for (size_t i = 0; i < count; ++i) position = NextHeld(position);
        return position;
    }
};

// The voice's outputs for the block: the byte at each position before it steps, scaled by the
// volume (x 256 x volume >> 14 is x volume >> 6) and cut to 16 bits. No interpolation. Between
// loop points a free position only adds the rate.
template <bool kHeld, bool kWholePage>
int32_t Play(Stepper const& stepper, int32_t position, int volume, const uint8_t* samples, size_t page, size_t length,
             size_t count, int16_t* out) {
    auto put = [&](size_t i) {
        size_t index = page + uint16_t(position >> 12);
        int byte = kWholePage || index < length ? int8_t(samples[index]) : 0;
        out[i] = Low16((byte * volume) >> 6);
    };
    if constexpr (kHeld) {
        for (size_t i = 0; i < count; ++i) {
            put(i);
            position = stepper.NextHeld(position);
        }
    } else {
        const int32_t free_below = stepper.end - stepper.rate;  // a step from below stays below the end
        for (size_t i = 0; i < count;) {
            for (; i < count && position < free_below; ++i) {
                put(i);
                position += stepper.rate;
            }
            if (i < count) {
                put(i++);
                position = stepper.Next(position);
            }
        }
    }
    return position;
}

}  // namespace

void QSound::Sample(int16_t out[2]) { Sample(out, 1); }

void QSound::Sample(int16_t* out, size_t pairs) {
    while (pairs != 0) {
        if (silent_left != 0) {
            --silent_left;
            out[0] = out[1] = 0;
            out += 2;
            --pairs;
            continue;
        }
        size_t count = std::min(pairs, kBlock);
        // A requested reset takes effect after the pair that looks at it: the block ends there.
        if (reset_request == kResetRequestMode0 || reset_request == kResetRequestMode1)
            count = std::min<size_t>(count, PairsToResetCheck());
        if (count == 1) MixPair(out);
        else MixBlock(out, count);
        out += 2 * count;
        pairs -= count;
    }
}

void QSound::MixBlock(int16_t* out, size_t count) {
    status = 0x80;
    int32_t delay = int32_t(echo_length) - (mode == 0 ? 1364 : 1340);
    delay_length = uint16_t(std::clamp(delay, 0, kDelayLineSize));

    BlockSums sums;
    const size_t lanes = Lanes(count);
    std::fill_n(sums.left, lanes, 0u);
    std::fill_n(sums.right, lanes, 0u);
    std::fill_n(sums.echo, lanes, 0u);
    for (int v = 0; v < kVoices; ++v) MixVoice(v, count, sums.left, sums.right, sums.echo);
    if (delay > 0) RunEcho(count, sums.left, sums.right, sums.echo);

    alignas(16) int16_t pairs[2 * kBlock];
    ForEachLane(count, [&](size_t i) {
        pairs[2 * i] = Saturate(sums.left[i]);
        pairs[2 * i + 1] = Saturate(sums.right[i]);
    });
    std::copy_n(pairs, 2 * count, out);
    CountPairs(count);
}

// A single pair, voice after voice in registers: what a caller that makes its pairs one at a
// time gets, without a block's setting up.
void QSound::MixPair(int16_t out[2]) {
    status = 0x80;
    int32_t delay = int32_t(echo_length) - (mode == 0 ? 1364 : 1340);
    delay_length = uint16_t(std::clamp(delay, 0, kDelayLineSize));

    uint32_t left = 0, right = 0, echo = 0;
    for (int v = 0; v < kVoices; ++v) {
        QSoundVoice& voice = voices[v];
        int32_t position = int32_t(int16_t(voice.address)) * 4096 + (voice.phase >> 4);
        if (voice.volume != 0) {
            size_t index = size_t(voice.bank & 0x7FFF) * 0x10000 + uint16_t(voice.address);
            int byte = index < samples_length ? int8_t(samples[index]) : 0;
            int16_t output = Low16((byte * voice.volume) >> 6);
            int k = PanIndex(pan[v]);
            left += uint32_t(output * kQSoundPanCurve[k]);
            right += uint32_t(output * kQSoundPanCurve[32 - k]);
            echo += uint32_t(output * voice.echo_send) << 2;
        }
        position = Stepper(voice).NextHeld(position);
        voice.phase = uint16_t(uint32_t(position) << 4);
        voice.address = uint16_t(position >> 12);
    }
    if (delay > 0) RunEcho(1, &left, &right, &echo);
    out[0] = Saturate(left);
    out[1] = Saturate(right);
    CountPairs(1);
}

// Adds one voice's share of the block to the sums and steps it. A voice at volume 0, or on a
// page past the ROM, adds nothing: it only moves.
void QSound::MixVoice(int v, size_t count, uint32_t* __restrict left, uint32_t* __restrict right,
                      uint32_t* __restrict echo) {
    QSoundVoice& voice = voices[v];
    Stepper stepper(voice);
    int32_t position = int32_t(int16_t(voice.address)) * 4096 + (voice.phase >> 4);
    size_t page = size_t(voice.bank & 0x7FFF) * 0x10000;
    if (voice.volume == 0 || page >= samples_length) {
        position = stepper.Skip(position, count);
    } else {
        alignas(16) int16_t output[kBlock];
        bool held = stepper.MayLeaveRange(position, count);
        bool whole_page = page + 0x10000 <= samples_length;
        if (held)
            position = whole_page ? Play<true, true>(stepper, position, voice.volume, samples, page, samples_length, count, output)
                                  : Play<true, false>(stepper, position, voice.volume, samples, page, samples_length, count, output);
        else
            position = whole_page ? Play<false, true>(stepper, position, voice.volume, samples, page, samples_length, count, output)
                                  : Play<false, false>(stepper, position, voice.volume, samples, page, samples_length, count, output);

        std::fill(output + count, output + Lanes(count), int16_t(0));
        const int k = PanIndex(pan[v]);
        const int16_t left_gain = kQSoundPanCurve[k], right_gain = kQSoundPanCurve[32 - k], send = voice.echo_send;
        ForEachLane(count, [&](size_t i) {
            left[i] += uint32_t(output[i] * left_gain);
            right[i] += uint32_t(output[i] * right_gain);
            echo[i] += uint32_t(output[i] * send) << 2;
        });
    }
    voice.phase = uint16_t(uint32_t(position) << 4);
    voice.address = uint16_t(position >> 12);
}

// The delay line, one step a pair; the echo goes to both sides at unity.
void QSound::RunEcho(size_t count, uint32_t* left, uint32_t* right, const uint32_t* echo) {
    int32_t position = delay_position;
    int32_t previous = last_delay_sample;
    for (size_t i = 0; i < count; ++i) {
        int16_t& entry = delay_line[position];
        int32_t current = entry;
        int32_t mean = (current + previous) >> 1;  // two-tap low-pass
        previous = current;
        entry = Low16(int32_t(echo[i] + (uint32_t(echo_feedback * mean) << 2)) >> 16);
        if (++position >= delay_length) position = 0;
        left[i] += uint32_t(mean * 16384);
        right[i] += uint32_t(mean * 16384);
    }
    delay_position = int16_t(position);
    last_delay_sample = int16_t(previous);
}

// Computed pairs until the one that looks at the reset request, that one included.
uint32_t QSound::PairsToResetCheck() const {
    uint32_t next = sample_counter + 1;
    return next > 5 ? 1 : 7 - next;
}

// Every sixth computed pair the reset-request register is looked at. A block with a reset
// requested ends at the pair that looks.
void QSound::CountPairs(size_t count) {
    uint32_t to_check = PairsToResetCheck();
    if (count < to_check) {
        sample_counter += uint32_t(count);
        return;
    }
    sample_counter = uint32_t((count - to_check) % 6);
    if (reset_request == kResetRequestMode0) Reset(0);
    else if (reset_request == kResetRequestMode1) Reset(1);
}

}  // namespace korvex
