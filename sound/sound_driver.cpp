#include "sound/sound_driver.h"

#include <cstring>
#include <utility>

#include "board/state_stream.h"

namespace korvex {

namespace {
constexpr char kVersionText[] = "2.01b /KELT      1996  /APRIL";
constexpr size_t kVersionOffset = 22;
constexpr size_t kVersionLength = sizeof(kVersionText) - 1;
static_assert(kVersionLength == 29);
}  // namespace

bool SoundDriver::Recognizes(const uint8_t* program, size_t length) {
    if (program == nullptr || length < 0x8000) return false;
    return std::memcmp(program + kVersionOffset, kVersionText, kVersionLength) == 0;
}

SoundDriver::SoundDriver(const uint8_t* program, size_t length, uint8_t* shared_ram, ChipWriter writer)
    : program_(program), length_(length), shared_ram_(shared_ram), writer_(std::move(writer)) {
    Reset();
}

// The driver's sequencer is still to come: for now it keeps its state block and start-up count.
void SoundDriver::Reset() {
    std::memset(state_, 0, sizeof(state_));
    state_[0] = 2;  // start countdown
    cycle_accumulator_ = 0;
    if (!follow) shared_ram_[0xFFF] = 0x77;
}

void SoundDriver::Tick() {}

void SoundDriver::NoteZ80Command() {}

void SoundDriver::FollowZ80(int kind) { (void)kind; }

void SoundDriver::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('S', 'D', 'R', 'V'));
    stream.Bytes(state_, sizeof(state_));
}

}  // namespace korvex
