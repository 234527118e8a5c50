#include "sound/sound_driver.h"

#include <bit>
#include <cstring>
#include <utility>

#include "board/state_stream.h"
#include "sound/sound_driver_layout.h"

namespace korvex {

namespace {
constexpr char kVersionText[] = "2.01b /KELT      1996  /APRIL";
constexpr size_t kVersionOffset = 22;
constexpr size_t kVersionLength = sizeof(kVersionText) - 1;
static_assert(kVersionLength == 29);

constexpr uint32_t kWriteSpacing = 100;  // Z80 cycles between two chip writes of one operation
}  // namespace

bool SoundDriver::Recognizes(const uint8_t* program, size_t length) {
    if (program == nullptr || length < 0x8000) return false;
    return std::memcmp(program + kVersionOffset, kVersionText, kVersionLength) == 0;
}

SoundDriver::SoundDriver(const uint8_t* program, size_t length, uint8_t* shared_ram, ChipWriter writer)
    : program_(program), length_(length), shared_ram_(shared_ram), writer_(std::move(writer)) {
    Reset();
}

// Starts over as the Z80 program does when the 68000 lets it run again; the estimate and
// the follow flag belong to the board's run, not to the program's state.
void SoundDriver::Reset() {
    state = SoundDriverState{};
    state.start_countdown = 2;
    if (!follow) shared_ram_[driver_layout::kReadyMark] = 0x77;
}

// The state block travels whole; a short chunk leaves it as it was.
void SoundDriver::Serialize(StateStream& stream) {
    stream.Tag(MakeTag('S', 'D', 'R', 'V'));
    uint8_t block[kStateBlockSize];
    if (stream.Saving()) {
        state.Encode(block);
        stream.Bytes(block, sizeof(block));
        return;
    }
    size_t before = stream.Position();
    stream.Bytes(block, sizeof(block));
    if (stream.Position() == before + sizeof(block)) state.Decode(block);
}

void SoundDriver::WriteChip(uint8_t reg, uint16_t value) {
    writer_(reg, value, cycle_accumulator + kWriteSpacing);
    cycle_accumulator = 0;
}

void SoundDriver::AddBitCost(uint16_t x) { cycle_accumulator += 17 * uint32_t(std::popcount(x)); }

}  // namespace korvex
