#pragma once
#include <cstdint>
#include <vector>

#include "board/state_stream.h"
#include "sound/qsound.h"

namespace qsound_test {

struct Pair {
    int16_t left = 0, right = 0;
};

// A register write as the Z80 or the driver makes it: latch high, latch low, register number.
inline void WriteRegister(korvex::QSound& chip, uint8_t reg, uint16_t word) {
    chip.WritePort(0, uint8_t(word >> 8));
    chip.WritePort(1, uint8_t(word & 0xFF));
    chip.WritePort(2, reg);
}

// Voice registers: slot 1 address, 2 rate, 3 phase, 4 loop, 5 end, 6 volume. A voice's bank
// sits in slot 0 of the voice before it.
inline void WriteVoice(korvex::QSound& chip, int voice, int slot, uint16_t word) {
    WriteRegister(chip, uint8_t(voice * 8 + slot), word);
}
inline void WriteBank(korvex::QSound& chip, int voice, uint16_t bank) {
    WriteRegister(chip, uint8_t(((voice + 15) % 16) * 8), bank);
}

inline Pair Next(korvex::QSound& chip) {
    int16_t out[2] = {-1, -1};
    chip.Sample(out);
    return {out[0], out[1]};
}

inline void SkipSilence(korvex::QSound& chip) {
    for (uint32_t i = 0; i < korvex::QSound::kSilentAfterReset; ++i) Next(chip);
}

// Voice playing from address 0 of page 0 at the given rate, volume and pan, looping over length.
inline void StartVoice(korvex::QSound& chip, int voice, uint16_t rate, uint16_t volume, uint16_t pan,
                       uint16_t length = 0x7FFF) {
    WriteBank(chip, voice, 0);
    WriteVoice(chip, voice, 1, 0);
    WriteVoice(chip, voice, 3, 0);
    WriteVoice(chip, voice, 2, rate);
    WriteVoice(chip, voice, 5, length);
    WriteVoice(chip, voice, 4, length);
    WriteVoice(chip, voice, 6, volume);
    WriteRegister(chip, uint8_t(0x80 + voice), pan);
}

inline std::vector<uint8_t> SaveChunk(korvex::QSound& chip) {
    std::vector<uint8_t> bytes;
    StateStream stream(&bytes, true);
    chip.Serialize(stream);
    return bytes;
}

inline bool LoadChunk(korvex::QSound& chip, std::vector<uint8_t> bytes) {
    StateStream stream(&bytes, false);
    chip.Serialize(stream);
    return stream.Ok();
}

}  // namespace qsound_test
