/*
 * Builds and drives the QSound chip's register state. Bytes written to ports 0 and 1 fill a 16-bit
 * latch, and a write to port 2 sends the latch to the register it names. That register selects a
 * voice field, a pan, the echo settings or the reset request. Serialize saves or loads every field
 * in one fixed order, and after a load it pulls the delay position and mode back into range.
 */
#include "sound/qsound.h"

#include <cstdio>
#include <cstdlib>

#include "board/state_stream.h"

namespace korvex {

namespace {

// KORVEX_QSOUND_LOG: on when set at all, read at the first register write of the process.
bool RegisterLogOn() {
    // The static means the environment is read once; later changes to the variable have no effect.
    static const bool on = std::getenv("KORVEX_QSOUND_LOG") != nullptr;
    return on;
}

void SerializeVoice(StateStream& stream, QSoundVoice& voice) {
    stream.Value(voice.bank);
    stream.Value(voice.address);
    stream.Value(voice.phase);
    stream.Value(voice.rate);
    stream.Value(voice.loop_length);
    stream.Value(voice.end_address);
    stream.Value(voice.volume);
    stream.Value(voice.echo_send);
}

}  // namespace

// Ends by calling PowerOn, so a new chip starts in mode 0 with its latch cleared.
QSound::QSound(const uint8_t* samples, size_t length) : samples(samples), samples_length(length) { PowerOn(); }

void QSound::PowerOn() {
    data_latch = 0;
    reset_request = 0;
    status = 0;
    sample_counter = 0;
    Reset(0);
}

void QSound::Reset(uint8_t new_mode) {
    for (QSoundVoice& voice : voices) voice = QSoundVoice{};
    for (uint16_t& value : pan) value = 0x0120;
    echo_feedback = 0;
    delay_length = 0;
    last_delay_sample = 0;
    for (int16_t& entry : delay_line) entry = 0;
    delay_position = 0;
    mode = new_mode;
    status = 0;
    // Both modes give an echo delay of 6 samples.
    echo_length = new_mode != 0 ? 1346 : 1370;
    // Sample outputs zero pairs for this many calls after a reset, before any mixing.
    silent_left = kSilentAfterReset;
    // Cleared so a reset that has been carried out is not requested again at the next check.
    reset_request = 0;
}

void QSound::WritePort(int port, uint8_t value) {
    switch (port) {
        // For example, 0x12 to port 0, then 0x34 to port 1, then 0x93 to port 2 sets echo_feedback
        // to 0x1234; the latch keeps its value for later writes.
        case 0: data_latch = uint16_t((data_latch & 0x00FF) | (value << 8)); break;
        case 1: data_latch = uint16_t((data_latch & 0xFF00) | value); break;
        case 2: WriteRegister(value, data_latch); break;
        default: break;
    }
}

void QSound::WriteRegister(uint8_t reg, uint16_t word) {
    if (RegisterLogOn()) std::fprintf(stderr, "qs %02X %04X\n", reg, word);
    if (reg < 0x80) {
        WriteVoiceRegister(reg, word);
    } else if (reg < 0x90) {
        pan[reg - 0x80] = word;
    } else if (reg == 0x93) {
        echo_feedback = int16_t(word);
    } else if (reg >= 0xBA && reg <= 0xC9) {
        voices[reg - 0xBA].echo_send = int16_t(word);
    } else if (reg == 0xD9) {
        echo_length = word;
    } else if (reg == 0xE3) {
        reset_request = word;
    }
    // Any write, including to an unlisted register, clears status; mixing sets it to 0x80.
    status = 0;
}

// Registers 0x00-0x7F: eight per voice. The bank slot names the voice before the one it sets.
void QSound::WriteVoiceRegister(uint8_t reg, uint16_t word) {
    QSoundVoice& voice = voices[reg >> 3];
    switch (reg & 7) {
        // For example, register 0x08 (voice 1, slot 0) sets voice 2's bank, and 0x78 (voice 15)
        // wraps round to voice 0.
        case 0: voices[((reg >> 3) + 1) % kVoices].bank = word; break;
        case 1: voice.address = word; break;
        case 2: voice.rate = word; break;
        case 3: voice.phase = word; break;
        case 4: voice.loop_length = int16_t(word); break;
        case 5: voice.end_address = int16_t(word); break;
        case 6: voice.volume = int16_t(word); break;
        default: break;
    }
}

void QSound::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('Q', 'S', 'N', 'D'));
    for (QSoundVoice& voice : voices) SerializeVoice(stream, voice);
    for (uint16_t& value : pan) stream.Value(value);
    stream.Value(echo_length);
    stream.Value(echo_feedback);
    stream.Value(delay_length);
    stream.Value(last_delay_sample);
    stream.Bytes(delay_line, sizeof(delay_line));
    stream.Value(delay_position);
    stream.Value(data_latch);
    stream.Value(reset_request);
    stream.Value(status);
    stream.Value(silent_left);
    stream.Value(sample_counter);
    stream.Value(mode);
    // Runs only after loading, once every field has been read.
    if (!stream.Saving()) MakeLoadedStateSafe();
}

// A loaded chunk is outside input: keep every index inside its buffer. The delay length in
// use is worked out again before each use.
void QSound::MakeLoadedStateSafe() {
    if (delay_position < 0 || delay_position >= kDelayLineSize) delay_position = 0;
    // Any nonzero loaded mode becomes 1, matching the two values Reset gives.
    mode = mode != 0 ? 1 : 0;
}

}  // namespace korvex
