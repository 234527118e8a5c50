#pragma once
#include <cstddef>
#include <cstdint>

class StateStream;

namespace korvex {

// One sample voice: eight 16-bit registers. The position is address (integer part) plus
// phase (fraction in its top 12 bits); rate is added to it every sample in 1/4096 steps.
struct QSoundVoice {
    uint16_t bank = 0x8000;  // bits 14-0 pick a 64 KiB page of the sample ROM
    uint16_t address = 0;    // unsigned offset in the page when read, signed when stepped
    uint16_t phase = 0;
    uint16_t rate = 0;
    int16_t loop_length = 0;
    int16_t end_address = 0;
    int16_t volume = 0;  // 0x4000 is unity
    int16_t echo_send = 0;
};

// The QSound chip: sixteen sample voices with pan and one echo line, written through three ports
// (port 0 latch high byte, port 1 latch low byte, port 2 register number).
class QSound {
public:
    static constexpr int kVoices = 16;
    static constexpr int kDelayLineSize = 1024;
    static constexpr uint32_t kSilentAfterReset = 4;
    static constexpr uint16_t kResetRequestMode0 = 0x0288;
    static constexpr uint16_t kResetRequestMode1 = 0x061A;

    QSound(const uint8_t* samples, size_t length);

    void PowerOn();
    void Reset(uint8_t mode);
    void WritePort(int port, uint8_t value);
    void Sample(int16_t out[2]);
    // Several pairs at once, left first in each: the same pairs as as many calls one by one.
    void Sample(int16_t* out, size_t pairs);
    void Serialize(StateStream& stream);
    uint8_t Status() const { return status; }

    // Sample ROM view: signed 8-bit PCM, not owned.
    const uint8_t* samples;
    size_t samples_length;

    QSoundVoice voices[kVoices];
    uint16_t pan[kVoices] = {};  // 0x110 full left, 0x120 centre, 0x130 full right
    uint16_t echo_length = 0;
    int16_t echo_feedback = 0;
    uint16_t delay_length = 0;  // delay in use, worked out at every sample
    int16_t last_delay_sample = 0;
    int16_t delay_line[kDelayLineSize] = {};
    int16_t delay_position = 0;
    uint16_t data_latch = 0;
    uint16_t reset_request = 0;
    uint8_t status = 0;  // 0x80 once a sample was computed since the last register write
    uint32_t silent_left = 0;
    uint32_t sample_counter = 0;  // 0..5, for the reset-request check
    uint8_t mode = 0;

private:
    void WriteRegister(uint8_t reg, uint16_t word);
    void WriteVoiceRegister(uint8_t reg, uint16_t word);
    void MakeLoadedStateSafe();

    void MixPair(int16_t out[2]);
    void MixBlock(int16_t* out, size_t count);
    void MixVoice(int v, size_t count, uint32_t* left, uint32_t* right, uint32_t* echo);
    void RunEcho(size_t count, uint32_t* left, uint32_t* right, const uint32_t* echo);
    uint32_t PairsToResetCheck() const;
    void CountPairs(size_t count);
};

}  // namespace korvex
