#include "frontend/audio_dump.h"

#include <cstdio>
#include <cstring>

namespace port {

namespace {

constexpr uint32_t kSampleRate = 24038;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerFrame = kChannels * sizeof(int16_t);

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

void Put16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

}  // namespace

std::array<uint8_t, 44> WavHeader(uint32_t data_bytes) {
    std::array<uint8_t, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    Put32(&h[4], data_bytes + 36);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1);  // PCM
    Put16(&h[22], kChannels);
    Put32(&h[24], kSampleRate);
    Put32(&h[28], kSampleRate * kBytesPerFrame);
    Put16(&h[32], kBytesPerFrame);
    Put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], data_bytes);
    return h;
}

void AudioDump::Append(const std::vector<int16_t>& samples) {
    if (full_) return;
    const uint64_t bytes = (uint64_t(samples_.size()) + samples.size()) * sizeof(int16_t);
    if (bytes > max_data_bytes_) {
        full_ = true;
        std::fprintf(stderr, "--audio-dump: stopped after %llu bytes of sound, the most a WAV file holds\n",
                     static_cast<unsigned long long>(samples_.size() * sizeof(int16_t)));
        return;
    }
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

void AudioDump::Write(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    const uint32_t data_bytes = uint32_t(samples_.size() * sizeof(int16_t));
    const std::array<uint8_t, 44> header = WavHeader(data_bytes);
    std::fwrite(header.data(), 1, header.size(), file);
    if (!samples_.empty()) std::fwrite(samples_.data(), sizeof(int16_t), samples_.size(), file);  // host: little-endian
    std::fclose(file);
}

}  // namespace port
