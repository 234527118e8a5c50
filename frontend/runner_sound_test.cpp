#include <algorithm>

#include "frontend/runner.h"
#include "sound/sound_test.h"

namespace port {

namespace {

constexpr uint64_t kFirstFrame = 400;
constexpr size_t kCommandTaken = 0x00F;  // 0xFF once the command slot's command is taken
constexpr size_t kLookAtCommand = 0xFFD;
constexpr size_t kReadyMark = 0xFFF;

}  // namespace

// Posts as the 68000 program would: only while it has opened the mailbox and the sound side has
// started, and only into a free slot, with the taken mark cleared last.
void Runner::SoundTest() {
    korvex::Machine& m = *machine;
    const uint64_t seed = options.sound_test_seed;
    m.shared_ram_override = seed % 4 == 0 ? 1 : 0;  // the Z80 then reads the stereo flag as off
    if (m.shared_ram[kLookAtCommand] != 0x88 || m.shared_ram[kReadyMark] != 0xFF) return;
    if (m.frame_count < kFirstFrame || m.frame_count % std::max(options.sound_test_interval, 1u) != 0) return;
    if (m.shared_ram[kCommandTaken] != 0xFF) return;
    if (sound_test_state == 0) {
        sound_test_state = seed;
        korvex::WriteSoundTestItems(sound_test_state, rom.sound_program);
    }
    const auto command = korvex::ComposeSoundTestCommand(sound_test_state, sound_test_songs);
    std::copy_n(command.begin(), kCommandTaken, m.shared_ram);
    m.shared_ram[kCommandTaken] = 0;
}

}  // namespace port
