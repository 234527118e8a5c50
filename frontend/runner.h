#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "board/machine.h"
#include "board/romset/rom_set.h"
#include "frontend/eeprom_saver.h"
#include "frontend/input_movie.h"
#include "frontend/made_up_input.h"
#include "frontend/options.h"
#include "frontend/work_ram_trace.h"
#include "menu/menu.h"

class StateStream;

namespace port {

// The game program's one run: opens the game, runs it tick by tick and frame by frame,
// carries out key commands and menu actions, and writes the outputs the options ask for.
class Runner {
public:
    Runner() = default;
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Loads and checks the set, builds the board and applies the options; false with a message.
    bool Open(std::string& message);
    // One screen tick: the --keys entries due now, then a frame unless stopped or slowed.
    bool Tick();
    void KeyCommand(char letter, int number);
    void MenuAction(int code);
    // Stopped with no frame step pending and no --keys entry left that could start it again.
    bool Idle() const;
    // The run has ended: Quit was chosen, --frames frames ran, or a stop signal came.
    bool Over() const;
    uint32_t StateHash() const;
    // The picture as the screen shows it: picture width x 224 pixels.
    void Picture(std::vector<uint32_t>& out) const;
    // The board and the play aids' values to a state file; false with "cannot write PATH".
    bool SaveState(const std::string& path, std::string& message);
    // A state file into the board and the play aids; false with a message, and then the
    // game is as it was before.
    bool LoadState(const std::string& path, std::string& message);
    // Save slot `slot`: stateN.bin in the folder of the --eeprom file.
    std::string SlotPath(int32_t slot) const;
    // The menu's canvas: the composed picture enlarged to 672 lines, 896 wide for 384 pixels.
    void MenuBackdrop(std::vector<uint32_t>& canvas, int& width, int& height) const;
    // The end-of-run work: hash log closed, recorded movie and EEPROM file written,
    // entries files merged.
    void Finish();
    // --sound-test: after each frame, made-up items into the sound program (once) and every N
    // frames from frame 400 a made-up command into the mailbox.
    void SoundTest();

    Options options;
    korvex::RomSet rom;
    std::unique_ptr<korvex::Machine> machine;
    uint64_t frame_count = 0;
    uint16_t current_words[2] = {};  // player 1, player 2: pressed bits for the next frame
    uint8_t service_input = 0;
    uint8_t test_switch_held = 0;
    std::FILE* hash_log = nullptr;
    Menu menu;
    uint64_t tick_count = 0;
    uint8_t stopped = 0;
    int32_t frame_steps = 0;
    int32_t coin_pulse = 0;
    int32_t start2_pulse = 0;
    int32_t test_pulse = 0;
    uint8_t quit = 0;
    uint64_t sound_test_state = 0;  // the sound test's generator; 0 until its first action
    uint16_t sound_test_songs = 0;  // the song its next song command names

private:
    bool ChooseCpu(std::string& message);
    bool ChooseSound(std::string& message);
    void LoadEeprom();
    bool ReadMovieFile(std::string& message);
    void ChooseInput(uint64_t frame);
    void SerializeGame(StateStream& stream);
    void RunKeyEntry(char letter, const std::string& argument);
    void Frame();
    void MenuTest(uint64_t frame);
    void WriteInputs(uint64_t frame, uint16_t words[2]);
    void FrameOutputs();
    void LoseOutput(ReaderGone gone, const char* option, const std::string& path);
    void Screenshot();
    void RunAhead();

    WorkRamTrace trace_;
    InputMovie movie_;
    RecordedInput recorded_;
    uint32_t last_recorded_ = 0xFFFFFFFF;  // all ones: the first frame is always recorded
    MadeUpInput made_up_;
    std::vector<uint8_t> run_ahead_state_;
    EepromSaver eeprom_saver_;
};

}  // namespace port
