/*
 * Renders one second of a two-voice tone from the QSound model, writes it as a 16-bit stereo PCM
 * WAV in the test temp directory, reads it back and checks the header, each channel's level, that
 * each voice sits in its own channel, and each pitch. ReadWav accepts only the fixed 44-byte
 * layout WriteWav produces, with the format chunk at 12 and the data chunk at 36.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "qsound_fixture.h"

using korvex::QSound;
using namespace qsound_test;

namespace {

// Stereo pairs per second, one Next call each, so kRate pairs make one second.
constexpr uint32_t kRate = 24038;

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// 16-bit stereo PCM WAV of interleaved left/right samples.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    // Samples are interleaved left and right, so this counts both channels at two bytes each; the
    // RIFF size written next adds the 36 header bytes that follow it.
    uint32_t data_size = uint32_t(samples.size() * 2);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    Put(bytes, 36 + data_size, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(bytes, 16, 4);
    Put(bytes, 1, 2);  // PCM
    Put(bytes, 2, 2);
    Put(bytes, kRate, 4);
    // Byte rate and block align follow from two channels of two bytes: rate × 4, and 4.
    Put(bytes, kRate * 4, 4);
    Put(bytes, 4, 2);
    Put(bytes, 16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    Put(bytes, data_size, 4);
    for (int16_t s : samples) Put(bytes, uint16_t(s), 2);
    // Returns false when the file cannot be opened, the write is short or closing fails; the file
    // is closed in both latter cases.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0, block_align = 0;
    uint32_t rate = 0, byte_rate = 0;
    std::vector<int16_t> left, right;
};

uint32_t Get(const std::vector<uint8_t>& in, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= uint32_t(in[at + i]) << (8 * i);
    return value;
}

bool ReadWav(const std::string& path, Wav& wav) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> in;
    uint8_t buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) in.insert(in.end(), buffer, buffer + n);
    std::fclose(file);
    if (in.size() < 44 || std::memcmp(in.data(), "RIFF", 4) != 0 || std::memcmp(in.data() + 8, "WAVE", 4) != 0)
        return false;
    if (std::memcmp(in.data() + 12, "fmt ", 4) != 0 || std::memcmp(in.data() + 36, "data", 4) != 0) return false;
    wav.format = uint16_t(Get(in, 20, 2));
    wav.channels = uint16_t(Get(in, 22, 2));
    wav.rate = Get(in, 24, 4);
    wav.byte_rate = Get(in, 28, 4);
    wav.block_align = uint16_t(Get(in, 32, 2));
    wav.bits = uint16_t(Get(in, 34, 2));
    uint32_t data_size = Get(in, 40, 4);
    // The data chunk must fit within the bytes read and hold whole 4-byte frames.
    if (data_size > in.size() - 44 || data_size % 4 != 0) return false;
    for (size_t at = 44; at < 44 + data_size; at += 4) {
        wav.left.push_back(int16_t(Get(in, at, 2)));
        wav.right.push_back(int16_t(Get(in, at + 2, 2)));
    }
    return true;
}

int Peak(const std::vector<int16_t>& channel) {
    int peak = 0;
    for (int16_t s : channel) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

double Rms(const std::vector<int16_t>& channel) {
    double sum = 0;
    for (int16_t s : channel) sum += double(s) * s;
    return std::sqrt(sum / double(channel.size()));
}

// Cycles per second, counted as rises from below zero to zero or above.
double Pitch(const std::vector<int16_t>& channel) {
    int rises = 0;
    // Counts rises from below zero to zero or above and scales by samples per second: a 64-sample
    // cycle over 24038 samples gives about 375 rises, near 24038 / 64 ≈ 375.6 Hz.
    for (size_t i = 1; i < channel.size(); ++i) rises += channel[i - 1] < 0 && channel[i] >= 0;
    return rises * double(kRate) / double(channel.size());
}

}  // namespace

// One sine cycle of 64 bytes looped by two voices: one fully left at one sample per call
// (24038 / 64 Hz), one fully right at 1.5 samples per call (1.5 x that).
TEST(QSoundTone, RenderedWavHasLevelPlacementAndPitch) {
    constexpr int kCycle = 64;
    constexpr int kAmplitude = 60;
    // Signed 8-bit sine values stored as bytes, peaking at ±60.
    std::vector<uint8_t> rom(kCycle);
    for (int i = 0; i < kCycle; ++i)
        rom[i] = uint8_t(int8_t(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * i / kCycle))));

    QSound chip(rom.data(), rom.size());
    StartVoice(chip, 0, 0x1000, 0x4000, 0x110, kCycle);
    // Voice 5's 0x1800 is 1.5 times voice 0's 0x1000, the step ratio the test's header gives; both
    // loop the same 64 bytes.
    StartVoice(chip, 5, 0x1800, 0x4000, 0x130, kCycle);
    // Skipped after the voices start, so the rendered second begins with sound.
    SkipSilence(chip);
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < kRate; ++i) {
        Pair pair = Next(chip);
        samples.push_back(pair.left);
        samples.push_back(pair.right);
    }

    const std::string path = testing::TempDir() + "qsound_tone.wav";
    ASSERT_TRUE(WriteWav(path, samples));
    Wav wav;
    ASSERT_TRUE(ReadWav(path, wav));
    std::remove(path.c_str());
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, kRate);
    EXPECT_EQ(wav.byte_rate, kRate * 4);
    EXPECT_EQ(wav.block_align, 4);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_EQ(wav.left.size(), size_t(kRate));

    // Fully panned at unity volume a voice comes out at exactly twice its sample value.
    const int peak = 2 * kAmplitude * 256;
    EXPECT_EQ(Peak(wav.left), peak);
    EXPECT_EQ(Peak(wav.right), peak);
    // A sine's RMS is its peak over √2; the level must be within 2% of the peak of that.
    EXPECT_NEAR(Rms(wav.left), peak / std::sqrt(2.0), peak * 0.02);
    EXPECT_NEAR(Rms(wav.right), peak / std::sqrt(2.0), peak * 0.02);

    const double base = double(kRate) / kCycle;
    EXPECT_NEAR(Pitch(wav.left), base, base * 0.01);
    // The right voice's pitch is 1.5 × 375.6 ≈ 563 Hz.
    EXPECT_NEAR(Pitch(wav.right), base * 1.5, base * 0.01);
}
