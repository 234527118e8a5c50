#pragma once
#include <cstddef>
#include <cstdint>

#include "sound/chip_write.h"

class StateStream;

namespace korvex {

// The hand-written stand-in for the Z80 sound program, for the one sound program it knows.
class SoundDriver {
public:
    static constexpr size_t kStateBlockSize = 3972;

    static bool Recognizes(const uint8_t* program, size_t length);

    SoundDriver(const uint8_t* program, size_t length, uint8_t* shared_ram, ChipWriter writer);

    void Reset();
    void Tick();
    void NoteZ80Command();
    void FollowZ80(int kind);
    void Serialize(StateStream& stream);

    uint8_t follow = 0;  // follows the Z80 program (sound check)
    uint8_t stereo = 0;

private:
    const uint8_t* program_;
    size_t length_;
    uint8_t* shared_ram_;
    ChipWriter writer_;
    uint32_t cycle_accumulator_ = 0;
    uint8_t state_[kStateBlockSize] = {};
};

}  // namespace korvex
