// Fuzz entry point over whole state files: the input is written to a file and loaded the way
// the runner loads a --state-load file or a slot, on the test set's game some frames in. A
// load that fails must leave the game as it was, byte for byte as a saved state shows it; one
// that succeeds runs a frame on what it loaded, which makes no more sound than its own and a
// frame's catch-up, and saves it again, and the game then goes back to where it was for the
// next input. Besides libFuzzer's byte changes, its mutator overwrites whole numbers of the
// state (4 or 8 bytes where a value begins) with extreme values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/state_fields.h"
#include "common/temp_folder.h"
#include "frontend/runner.h"

namespace {

constexpr int kFramesIn = 40;
// Sound a frame makes: its own 403 or 404 pairs, and after a load as much again twice over.
constexpr size_t kMostSamples = 2 * 3 * 404;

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
    game.runner.machine->samples.clear();
    game.runner.Tick();
    Check(game.runner.machine->samples.size() <= kMostSamples, "a loaded state made too much sound", game.input);
    game.runner.machine->samples.clear();
    Check(game.runner.SaveState(game.resaved, message), "cannot save what was loaded", message);
    game.Restart();
    return 0;
}

#ifdef VTRL_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
    static constexpr uint64_t kExtremes[] = {0,
                                             1,
                                             0x7FFFFFFF,
                                             0x80000000,
                                             0xFFFFFFFF,
                                             uint64_t(1) << 32,
                                             uint64_t(1) << 62,
                                             uint64_t(1) << 63,
                                             ~uint64_t(0),
                                             ~uint64_t(0) - 1};
    std::minstd_rand random(seed);
    if (random() % 2 == 0) return LLVMFuzzerMutate(data, size, max_size);
    const std::vector<state_fields::Field>& fields = state_fields::Fields();
    const state_fields::Field& field = fields[random() % fields.size()];
    const std::optional<size_t> at = state_fields::Layout(data, size).Offset(field);
    const size_t width = random() % 2 == 0 ? 4 : 8;
    if (!at || *at + width > size) return LLVMFuzzerMutate(data, size, max_size);
    uint64_t value = kExtremes[random() % std::size(kExtremes)];
    if (random() % 4 == 0) {  // near what it held: one step past a bound
        std::memcpy(&value, data + *at, width);
        value += uint64_t(int64_t(random() % 129) - 64) << (random() % 20);
    }
    state_fields::Write(data, *at, width, value);
    return size;
}
#endif
