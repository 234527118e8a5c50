/*
 * Builds a WAV file from sound gathered in memory. Append collects each frame's interleaved
 * samples until the data would pass the size limit. Write puts the 44-byte header from WavHeader
 * ahead of the raw sample bytes and hands both parts to ReplaceFile.
 */
#include "frontend/audio_dump.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "frontend/replace_file.h"

namespace port {

namespace {

constexpr uint32_t kSampleRate = 24038;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerFrame = kChannels * sizeof(int16_t);

// Least significant byte first whatever the host, as RIFF stores its numbers.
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
    // The RIFF length counts everything after its own first 8 bytes: the 36 remaining header bytes
    // plus the data.
    Put32(&h[4], data_bytes + 36);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1);  // PCM
    Put16(&h[22], kChannels);
    Put32(&h[24], kSampleRate);
    // Byte rate: 24038 frames a second times 4 bytes a frame gives 96152.
    Put32(&h[28], kSampleRate * kBytesPerFrame);
    Put16(&h[32], kBytesPerFrame);
    Put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], data_bytes);
    return h;
}

void AudioDump::Append(const std::vector<int16_t>& samples) {
    if (full_) return;
    // Summed in 64 bits so the total cannot wrap before it is compared with the limit.
    const uint64_t bytes = (uint64_t(samples_.size()) + samples.size()) * sizeof(int16_t);
    if (bytes > max_data_bytes_) {
        full_ = true;
        // The frame that would overflow is dropped whole, the message reports only the bytes
        // already kept, and full_ makes every later Append return at once.
        std::fprintf(stderr, "--audio-dump: stopped after %llu bytes of sound, the most a WAV file holds\n",
                     static_cast<unsigned long long>(samples_.size() * sizeof(int16_t)));
        return;
    }
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

bool AudioDump::Write(const std::string& path, std::string* message) const {
    // Append keeps the total within max_data_bytes_, which by default fits in 32 bits.
    const uint32_t data_bytes = uint32_t(samples_.size() * sizeof(int16_t));
    const std::array<uint8_t, 44> header = WavHeader(data_bytes);
    const std::string_view parts[] = {
        {reinterpret_cast<const char*>(header.data()), header.size()},
        {reinterpret_cast<const char*>(samples_.data()), data_bytes},  // host: little-endian
    };
    std::string reason;
    const bool written = ReplaceFile(path, parts, reason);
    if (message != nullptr) *message = reason;
    return written;
}

}  // namespace port
