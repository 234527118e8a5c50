#pragma once
#include <cstdint>
#include <vector>

#include <SDL3/SDL_audio.h>

namespace port {

// The windowed run's one audio stream: signed 16-bit stereo at 24,038 Hz on the default
// playback device, fed a frame's samples at a time with the rate control.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens and starts the stream; false (the game runs silent) when there is no device.
    // With `log` the sound stays silent and the queue is reported every 60 frames.
    bool Open(bool log);
    bool Active() const { return stream_ != nullptr; }
    // Gain 0 when muted or logging, else 1; the stream is told only when that changes.
    void SetSilent(bool muted);
    // A frame's samples (interleaved left, right) after the rate control for speed 1/divisor.
    void Feed(const std::vector<int16_t>& samples, int divisor, uint64_t frame_count);
    void Close();

private:
    SDL_AudioStream* stream_ = nullptr;
    bool log_ = false;
    double least_queued_ = 1.0;
    int thrown_away_ = 0;
    bool muted_ = false;
};

}  // namespace port
