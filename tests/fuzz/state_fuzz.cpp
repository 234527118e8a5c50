// Fuzz entry point over whole state files: the input is written to a file and loaded the way
// the runner loads a --state-load file or a slot, on the test set's game some frames in. A
// load that fails must leave the game as it was, byte for byte as a saved state shows it; one
// that succeeds runs a frame on what it loaded and saves it again, and the game then goes
// back to where it was for the next input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/runner.h"

namespace {

constexpr int kFramesIn = 40;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool condition, const char* what, const std::string& message) {
    if (condition) return;
    std::fprintf(stderr, "%s: %s\n", what, message.c_str());
    std::abort();
}

// The game opened on the test set, run some frames in, and that point kept as a state file.
struct Game {
    testfiles::TempFolder folder;
    port::Runner runner;
    std::string start;            // the state every input starts from
    std::vector<uint8_t> start_bytes;
    std::string input, resaved;

    Game() {
        runner.options.rom = VTRL_TESTROM_DIR "/vtrl.zip";
        runner.options.eeprom = folder.Path() + "/eeprom.bin";
        start = folder.Path() + "/start.bin";
        input = folder.Path() + "/input.bin";
        resaved = folder.Path() + "/resaved.bin";
        std::string message;
        Check(runner.Open(message), "the test set does not open", message);
        for (int i = 0; i < kFramesIn; ++i) runner.Tick();
        Check(runner.SaveState(start, message), "the start state cannot be saved", message);
        start_bytes = ReadBytes(start);
    }

    void Restart() {
        std::string message;
        Check(runner.LoadState(start, message), "the start state does not load again", message);
        runner.machine->samples.clear();
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = TheGame();
    std::ofstream(game.input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::string message;
    if (!game.runner.LoadState(game.input, message)) {
        Check(!message.empty(), "a failed load gave no message", game.input);
        Check(game.runner.SaveState(game.resaved, message), "cannot save after a failed load", message);
        Check(ReadBytes(game.resaved) == game.start_bytes, "a failed load changed the game", message);
        return 0;
    }
    game.runner.Tick();
    game.runner.machine->samples.clear();
    Check(game.runner.SaveState(game.resaved, message), "cannot save what was loaded", message);
    game.Restart();
    return 0;
}
