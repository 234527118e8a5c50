#include "sound/sound_test.h"

namespace korvex {

namespace {

// Sub-commands 10 and 11 never come; the others with these weights.
constexpr uint8_t kControls[19] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 6, 7, 8, 9, 12, 13, 12, 13, 8, 9};

void SongCommand(uint64_t& state, uint16_t& song_counter, std::array<uint8_t, 16>& c) {
    c[0] = uint8_t(song_counter >> 8);
    c[1] = uint8_t(song_counter);
    ++song_counter;
    c[6] = SoundTestDraw(state) % 3 == 0 ? 0 : uint8_t(SoundTestDraw(state) & 7);  // pan mode
    c[7] = uint8_t(SoundTestDraw(state) % 36);                                     // position
    c[8] = uint8_t(SoundTestDraw(state) % 36);                                     // width
    c[9] = uint8_t(SoundTestDraw(state) % 3);                                      // speed, 0 to 0x2FF
    c[10] = uint8_t(SoundTestDraw(state));
    c[11] = uint8_t(SoundTestDraw(state) % 3);  // second speed
    c[12] = uint8_t(SoundTestDraw(state));
}

void ControlCommand(uint64_t& state, std::array<uint8_t, 16>& c) {
    c[0] = 0xFF;
    c[1] = kControls[SoundTestDraw(state) % 19];
    c[2] = uint8_t(SoundTestDraw(state));
    c[3] = SoundTestDraw(state) % 2 == 0 ? uint8_t(SoundTestDraw(state) & 3) : 0xFF;
    uint32_t r = SoundTestDraw(state);
    c[4] = uint8_t(c[1] == 2 ? r & 0x0F : c[1] == 4 ? r % 3 : r & 0xFF);
}

}  // namespace

// About 11 commands in 16 name a song, the rest are control commands.
std::array<uint8_t, 16> ComposeSoundTestCommand(uint64_t& state, uint16_t& song_counter) {
    std::array<uint8_t, 16> command{};
    if ((SoundTestDraw(state) & 0x0F) > 10)
        ControlCommand(state, command);
    else
        SongCommand(state, song_counter, command);
    return command;
}

}  // namespace korvex
