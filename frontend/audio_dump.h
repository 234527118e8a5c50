#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace port {

// The 44-byte header of a 16-bit stereo PCM WAV file at the board's 24,038 Hz holding
// `data_bytes` bytes of samples.
std::array<uint8_t, 44> WavHeader(uint32_t data_bytes);

// --audio-dump: every frame's samples gathered in memory, written as one WAV file at the end.
class AudioDump {
public:
    // The most sample bytes one WAV file can describe: its RIFF length is data + 36 in 32 bits.
    static constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

    explicit AudioDump(uint64_t max_data_bytes = kMaxDataBytes) : max_data_bytes_(max_data_bytes) {}

    // Keeps the frame's samples; once the file would grow too big, keeps nothing more and
    // says so once on standard error.
    void Append(const std::vector<int16_t>& samples);
    // Header and samples, through a temporary file; false with a message naming the file
    // when it cannot be written.
    bool Write(const std::string& path, std::string* message = nullptr) const;

    const std::vector<int16_t>& samples() const { return samples_; }

private:
    uint64_t max_data_bytes_;
    std::vector<int16_t> samples_;
    bool full_ = false;
};

}  // namespace port
