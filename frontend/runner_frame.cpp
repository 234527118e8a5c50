#include <cerrno>
#include <cstdio>

#include "board/png_writer.h"
#include "board/state_hash.h"
#include "frontend/frame_option.h"
#include "frontend/ram_dump.h"
#include "frontend/runner.h"
#include "frontend/work_ram_trace.h"
#include "menu/feature_registry.h"

namespace port {

namespace {

constexpr uint16_t kCoinBit = 0x0800;
constexpr uint16_t kStartBit = 0x0400;

// A menu pulse: true while frames of it are left, one taken per frame.
bool TakePulse(int32_t& pulse) {
    if (pulse <= 0) return false;
    --pulse;
    return true;
}

}  // namespace

// One emulated frame: inputs in, the play aids' hooks around the board's frame, then the
// per-frame outputs, the run-ahead and the screenshot.
void Runner::Frame() {
    const uint64_t n = frame_count;
    ChooseInput(n);
    MenuTest(n);
    uint16_t words[2];
    WriteInputs(n, words);
    std::string file, message;
    if (FrameFileOption(options.state_load, n, file) && !LoadState(file, message))
        std::fprintf(stderr, "%s\n", message.c_str());
    const FeatureRegistry& registry = feature_registry();
    if (registry.pre_frame != nullptr) registry.pre_frame(*machine);
    machine->RunFrame();
    if (options.sound_test_seed != 0) SoundTest();
    if (registry.post_frame != nullptr) registry.post_frame(*machine);
    ++frame_count;
    FrameOutputs();
    eeprom_saver_.Watch(machine->eeprom);
    machine->p1_bits = words[0];
    machine->p2_bits = words[1];
    RunAhead();
    Screenshot();
}

// The players' words with the menu's coin and start pulses, the service input and the
// test switch (held, pulsed, or within --test-switch FROM..TO). `words` gets what was written.
void Runner::WriteInputs(uint64_t frame, uint16_t words[2]) {
    words[0] = current_words[0];
    words[1] = current_words[1];
    if (TakePulse(coin_pulse)) words[0] |= kCoinBit;
    if (TakePulse(start2_pulse)) words[1] |= kStartBit;
    bool test = false;
    if (test_switch_held) {
        TakePulse(test_pulse);
        test = true;
    } else if (TakePulse(test_pulse)) {
        test = true;
    } else {
        test = options.test_switch_from <= frame && frame < options.test_switch_to;
    }
    machine->p1_bits = words[0];
    machine->p2_bits = words[1];
    machine->service_switch = service_input;
    machine->test_switch = test ? 1 : 0;
}

uint32_t Runner::StateHash() const {
    korvex::HashScope scope = korvex::HashScope::Everything;
    if (options.hash_picture) scope = korvex::HashScope::PictureOnly;
    else if (options.hash_game) scope = korvex::HashScope::Game;
    return korvex::StateHash(*machine, scope);
}

// After frame_count frames: pokes, the work-RAM trace, the RAM dump, the saved state,
// then the hash log line.
void Runner::FrameOutputs() {
    if (!options.poke.empty()) ApplyPokes(options.poke, machine->work_ram.data());
    if (!options.trace.empty()) {
        const ReaderGone gone = trace_.Append(options.trace, machine->work_ram.data());
        LoseOutput(gone, "--trace", trace_.path());
    }
    std::string file, message;
    if (FrameFileOption(options.dump_ram, frame_count, file)) DumpRam(*machine, file);
    if (FrameFileOption(options.state_save, frame_count, file) && !SaveState(file, message))
        std::fprintf(stderr, "%s\n", message.c_str());
    if (hash_log != nullptr) {
        std::fprintf(hash_log, "%llu %08x\n", static_cast<unsigned long long>(frame_count), StateHash());
        const ReaderGone gone = CheckReader(hash_log, errno);
        if (gone != ReaderGone::no) {
            std::fclose(hash_log);
            hash_log = nullptr;
        }
        LoseOutput(gone, "--hash-log", options.hash_log);
    }
}

// An output whose reader went away is no longer written. When that was standard output, the
// run ends after this frame as it ends at its last one, with every end-of-run write; any
// other output is said once and the run goes on.
void Runner::LoseOutput(ReaderGone gone, const char* option, const std::string& path) {
    if (gone == ReaderGone::standard_output) quit = 1;
    if (gone == ReaderGone::other)
        std::fprintf(stderr, "%s: the reader of %s went away; it is not written any more\n", option, path.c_str());
}

void Runner::Screenshot() {
    if (options.shot_every == 0 || frame_count % options.shot_every != 0) return;
    char name[512];
    std::snprintf(name, sizeof(name), "%s%06llu.png", options.shot_prefix.c_str(),
                  static_cast<unsigned long long>(frame_count));
    std::vector<uint32_t> picture;
    Picture(picture);
    std::string ignored;  // a screenshot that cannot be written is skipped silently
    korvex::WritePng(name, picture.data(), machine->line_pitch, korvex::Machine::kPictureHeight, machine->line_pitch,
                     ignored);
}

}  // namespace port
