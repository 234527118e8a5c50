/*
 * Plays the emulator's sound through one SDL audio stream. Open creates the stream on the default
 * playback device and starts it. Each frame, Feed asks ControlAudioRate about the queue, may clear
 * it, and sets the stream's frequency ratio before putting the samples in. SetSilent switches the
 * gain. Close, also run by the destructor, destroys the stream, and Feed and SetSilent do nothing
 * while no stream is open.
 */
#include "frontend/audio_output.h"

#include <algorithm>
#include <cstdio>

#include <SDL3/SDL.h>

#include "frontend/audio_rate.h"

namespace port {

namespace {

constexpr int kSampleRate = 24038;

}  // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(bool log) {
    log_ = log;
    // Resets the report figures and the gain state, so a reopened stream starts fresh.
    least_queued_ = 1.0;
    thrown_away_ = 0;
    muted_ = false;
    // Matches the samples Feed receives: signed 16-bit little-endian, two channels.
    const SDL_AudioSpec spec = {SDL_AUDIO_S16LE, 2, kSampleRate};
    stream_ = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr, nullptr);
    if (stream_ == nullptr) {
        std::fprintf(stderr, "Audio: %s\n", SDL_GetError());
        return false;
    }
    // A failed resume is only reported; Open still returns true.
    if (!SDL_ResumeAudioStreamDevice(stream_)) std::fprintf(stderr, "SDL_ResumeAudioStreamDevice: %s\n", SDL_GetError());
    if (log_) {
        SDL_AudioSpec device = {};
        int frames = 0;
        if (SDL_GetAudioDeviceFormat(SDL_GetAudioStreamDevice(stream_), &device, &frames)) {
            const char* driver = SDL_GetCurrentAudioDriver();
            std::fprintf(stderr, "audio: device %d Hz, %d channels, %d frames a buffer (%s)\n", device.freq,
                         device.channels, frames, driver != nullptr ? driver : "");
        } else {
            std::fprintf(stderr, "SDL_GetAudioDeviceFormat: %s\n", SDL_GetError());
        }
    }
    return true;
}

void AudioOutput::SetSilent(bool muted) {
    if (stream_ == nullptr) return;
    const bool silent = muted || log_;
    // muted_ holds the gain last set, so only changes reach SDL; if the call fails, muted_ keeps
    // its old value and the next call tries again.
    if (silent == muted_) return;
    if (!SDL_SetAudioStreamGain(stream_, silent ? 0.0f : 1.0f)) {
        std::fprintf(stderr, "SDL_SetAudioStreamGain: %s\n", SDL_GetError());
        return;
    }
    muted_ = silent;
}

void AudioOutput::Feed(const std::vector<int16_t>& samples, int divisor, uint64_t frame_count) {
    if (stream_ == nullptr || samples.empty()) return;
    // SDL returns -1 on failure, which is counted here as an empty queue.
    const int queued = SDL_GetAudioStreamQueued(stream_);
    const AudioRate rate = ControlAudioRate(std::max(queued, 0), divisor);
    if (rate.clear) {
        if (!SDL_ClearAudioStream(stream_)) std::fprintf(stderr, "SDL_ClearAudioStream: %s\n", SDL_GetError());
        ++thrown_away_;
    }
    // Example: divisor 2 and ratio 1.01 play the stream at 0.505 of its rate, keeping pace with a
    // game running at half speed.
    if (!SDL_SetAudioStreamFrequencyRatio(stream_, float(rate.ratio) / float(divisor)))
        std::fprintf(stderr, "SDL_SetAudioStreamFrequencyRatio: %s\n", SDL_GetError());
    // Smallest queue since the last report; it starts again at one second after each report.
    least_queued_ = std::min(least_queued_, rate.queued);
    if (log_ && frame_count % 60 == 0) {
        std::fprintf(stderr, "audio: frame %llu, %.0f ms waiting (least %.0f), ratio %.4f, thrown away %d times\n",
                     static_cast<unsigned long long>(frame_count), rate.queued * 1000, least_queued_ * 1000,
                     rate.ratio / divisor, thrown_away_);
        least_queued_ = 1.0;
    }
    if (!SDL_PutAudioStreamData(stream_, samples.data(), int(samples.size() * sizeof(int16_t))))
        std::fprintf(stderr, "SDL_PutAudioStreamData: %s\n", SDL_GetError());
}

void AudioOutput::Close() {
    if (stream_ != nullptr) SDL_DestroyAudioStream(stream_);
    stream_ = nullptr;
}

}  // namespace port
