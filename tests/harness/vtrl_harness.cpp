// Headless board runner for equivalence tests: loads a program set (or a raw 68000
// binary), runs frames and prints one hash of the board's state per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/machine.h"
#include "board/png_writer.h"
#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "board/state_hash.h"
#include "board/state_stream.h"
#include "translated/block_lookup.h"
#include "translated/entries/entries_file.h"
#include "translated/run_m68k.h"

namespace {

// Settings read from the command line; a plain run is 60 frames with no state saved or loaded, no
// picture written and no entries recorded.
struct Options {
    std::string rom;
    std::string binary;
    uint64_t frames = 60;
    // Native when either processor has translated code in this build, else the interpreter; --cpu
    // replaces it for both processors.
    uint32_t mode =
        korvex::HasTranslatedCode() || korvex::HasTranslatedSoundCode() ? korvex::kRunNative : korvex::kRunInterp;
    // Set only by --sound-cpu, so main can tell an explicit "--sound-cpu interp" from the default
    // and otherwise use --cpu's mode for the Z80.
    bool sound_mode_given = false;
    uint32_t sound_mode = korvex::kRunInterp;  // the Z80's, when it differs from --cpu
    uint64_t save_frame = 0;
    std::string save_path;
    std::string load_path;
    std::string png_path;
    bool hash_picture = false;
    std::string entries_path;
};

const char kUsage[] =
    "usage: vtrl_harness (--rom PATH | --binary FILE) [--frames N] [--cpu interp|blocks|native]\n"
    "                    [--sound-cpu interp|blocks|native] [--save-state FRAME FILE]\n"
    "                    [--load-state FILE] [--png FILE] [--hash-picture] [--record-entries FILE]\n"
    "--cpu is native by default when the build has translated code, else interp; it sets both\n"
    "processors' modes, --sound-cpu then the Z80's alone.\n";

// Any other word, including the empty one next() gives for a missing value, leaves mode unchanged
// and returns false, which prints the usage.
bool ParseMode(const std::string& word, uint32_t& mode) {
    if (word == "interp") mode = korvex::kRunInterp;
    else if (word == "blocks") mode = korvex::kRunBlocks;
    else if (word == "native") mode = korvex::kRunNative;
    else return false;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i past the value it consumes; at the end of argv it returns "" without moving, so
        // a trailing "--rom" sets an empty path.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--rom") options.rom = next();
        else if (arg == "--binary") options.binary = next();
        else if (arg == "--frames") options.frames = std::strtoull(next().c_str(), nullptr, 10);
        else if (arg == "--cpu") {
            if (!ParseMode(next(), options.mode)) return false;
        } else if (arg == "--sound-cpu") {
            if (!ParseMode(next(), options.sound_mode)) return false;
            options.sound_mode_given = true;
        } else if (arg == "--save-state") {
            // Takes two words, the frame number and then the file.
            options.save_frame = std::strtoull(next().c_str(), nullptr, 10);
            options.save_path = next();
        } else if (arg == "--load-state") options.load_path = next();
        else if (arg == "--png") options.png_path = next();
        else if (arg == "--hash-picture") options.hash_picture = true;
        else if (arg == "--record-entries") options.entries_path = next();
        else return false;
    }
    // Exactly one of --rom and --binary must be given; both or neither fails.
    return options.rom.empty() != options.binary.empty();
}

// Fails only when the file cannot be opened; an empty file gives empty bytes and true.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool LoadProgram(const Options& options, korvex::RomSet& rom, std::string& error) {
    if (!options.rom.empty()) return korvex::LoadRomSet(options.rom, korvex::GameSetDescription(), rom, error);
    if (!ReadFile(options.binary, rom.program)) {
        error = "cannot read " + options.binary;
        return false;
    }
    // A raw binary of odd length gets one zero byte, so 4097 bytes become 4098 and the 68000's
    // 16-bit words all fit; the padded bytes then also serve as program_image.
    if (rom.program.size() & 1) rom.program.push_back(0);
    rom.program_image = rom.program;
    return true;
}

// A frame is 262 lines of 512 sound-CPU cycles at 8 MHz.
constexpr double kFrameSeconds = 262.0 * 512.0 / 8'000'000.0;

// How many times faster than the arcade board the run went: the board's own frames alone, and
// the whole run with this harness's hashing and output.
void PrintSpeed(uint64_t frames, double board_seconds, double run_seconds) {
    // Prints nothing when no frames ran or a time is zero, which also keeps the divisions from
    // dividing by zero.
    if (frames == 0 || board_seconds <= 0 || run_seconds <= 0) return;
    // For example, 600 frames are 10.06 s on the board; if RunFrame took 2 s in all, the board
    // line reads 5.0 times real time.
    const double emulated = double(frames) * kFrameSeconds;
    std::fprintf(stderr, "vtrl_harness: %llu frames, board %.1f times real time, whole run %.1f times\n",
                 static_cast<unsigned long long>(frames), emulated / board_seconds, emulated / run_seconds);
}

// One routine for both directions: the StateStream's saving flag makes Serialize either write into
// bytes or read from them, so loading reads the file first and saving writes it only after a
// successful Serialize.
bool SerializeFile(korvex::Machine& m, const std::string& path, bool saving, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!saving && !ReadFile(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    StateStream stream(&bytes, saving);
    m.Serialize(stream);
    if (!stream.Ok()) {
        error = path + " is not a state this build wrote";
        return false;
    }
    if (saving && !WriteFile(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Adds the places both processors were seen to reach by computed transfers to the entries
// file and its ".z80" companion.
void WriteEntries(korvex::Machine& m, const std::string& path) {
    // 68000 places are written with six hex digits, Z80 places with four; the Z80's list is copied
    // into a vector of uint32_t for MergeEntriesFile.
    korvex::MergeEntriesFile(path, m.m68k.recorded, 6);
    korvex::MergeEntriesFile(path + ".z80", std::vector<uint32_t>(m.z80.recorded.begin(), m.z80.recorded.end()), 4);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    korvex::RomSet rom;
    std::string error;
    if (!LoadProgram(options, rom, error)) {
        std::fprintf(stderr, "vtrl_harness: %s\n", error.c_str());
        return 1;
    }
    auto machine = std::make_unique<korvex::Machine>(rom);
    machine->m68k_run_mode = options.mode;
    machine->z80_run_mode = options.sound_mode_given ? options.sound_mode : options.mode;
    // Both processors record places only when --record-entries names a file.
    machine->m68k.record_entries = machine->z80.record_entries = !options.entries_path.empty();
    // The state is loaded before the clocks start, so loading is not counted in either speed.
    if (!options.load_path.empty() && !SerializeFile(*machine, options.load_path, false, error)) {
        std::fprintf(stderr, "vtrl_harness: %s\n", error.c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto run_start = Clock::now();
    Clock::duration board_time{};
    // board_time adds up only RunFrame, while hashing, printing and saving count in the whole-run
    // time alone.
    for (uint64_t i = 0; i < options.frames; ++i) {
        const auto frame_start = Clock::now();
        machine->RunFrame();
        board_time += Clock::now() - frame_start;
        // Sound is cleared every frame so it does not pile up, since the harness neither plays nor
        // hashes it.
        machine->samples.clear();
        // Each line is the frame count and an eight-digit hex hash, of the picture alone with
        // --hash-picture, else of the whole state.
        std::printf("%llu %08x\n", static_cast<unsigned long long>(machine->frame_count),
                    korvex::StateHash(*machine, options.hash_picture ? korvex::HashScope::PictureOnly
                                                                           : korvex::HashScope::Everything));
        // The save runs after the frame whose count matches, after its hash line is printed, so
        // the file holds the state at that frame's end.
        if (!options.save_path.empty() && machine->frame_count == options.save_frame &&
            !SerializeFile(*machine, options.save_path, true, error)) {
            std::fprintf(stderr, "vtrl_harness: %s\n", error.c_str());
            return 1;
        }
    }
    PrintSpeed(options.frames, std::chrono::duration<double>(board_time).count(),
               std::chrono::duration<double>(Clock::now() - run_start).count());
    // These counts are printed only in native mode.
    if (options.mode == korvex::kRunNative)
        std::fprintf(stderr, "vtrl_harness: 68000 instructions in the interpreter: %llu handed over by translated code, "
                             "%llu where no translated block starts\n",
                     static_cast<unsigned long long>(machine->m68k.handed_off_count),
                     static_cast<unsigned long long>(machine->m68k.instruction_count));
    if (!options.entries_path.empty()) WriteEntries(*machine, options.entries_path);
    // The picture after the last frame, with line_pitch given both as the width and as the row
    // stride.
    if (!options.png_path.empty() &&
        !korvex::WritePng(options.png_path, machine->picture.data(), machine->line_pitch, korvex::Machine::kPictureHeight,
                          machine->line_pitch, error)) {
        std::fprintf(stderr, "vtrl_harness: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
