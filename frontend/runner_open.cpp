#include <cstdio>
#include <string>

#include "board/eeprom_file.h"
#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "frontend/read_whole_file.h"
#include "frontend/runner.h"
#include "menu/feature_listing.h"
#include "menu/feature_values.h"
#include "menu/play_aid_state.h"
#include "translated/block_lookup.h"
#include "translated/rewrite_registry.h"
#include "translated/run_m68k.h"

namespace port {

namespace {

struct CpuWord {
    const char* word;
    uint32_t mode;
};

constexpr CpuWord kCpuWords[] = {
    {"native", korvex::kRunNative},
    {"blocks", korvex::kRunBlocks},
    {"interp", korvex::kRunInterp},
    {"check", korvex::kRunCheck},
};

constexpr char kNoDriver[] = "--sound: this game's sound program is not one there is a driver for";

}  // namespace

Runner::~Runner() {
    if (hash_log != nullptr) std::fclose(hash_log);
}

bool Runner::Open(std::string& message) {
    if (!korvex::LoadRomSet(options.rom, korvex::GameSetDescription(), rom, message)) return false;
    machine = std::make_unique<korvex::Machine>(rom);  // a machine made before is deleted after this one is built
    machine->speed_factor = options.cpu_speed > 0 ? options.cpu_speed : 1;
    set_work_ram(machine->work_ram.data());
    register_features();
    load_features(options.settings, options.features);
    if (!ChooseCpu(message) || !ChooseSound(message)) return false;
    if (!options.record_entries.empty()) {
        machine->m68k.record_entries = 1;
        machine->z80.record_entries = 1;
    }
    korvex::SetRewriteModes(options.check_rewrites, options.no_rewrites);
    machine->m68k.watch_low = options.watch_low;
    machine->m68k.watch_high = options.watch_high;
    LoadEeprom();
    if (!ReadMovieFile(message)) return false;
    if (!options.hash_log.empty()) hash_log = std::fopen(options.hash_log.c_str(), "w");
    made_up_.Seed(options.auto_seed);
    return true;
}

// An empty --cpu becomes native when the build carries translated code, else interp; the
// word, as chosen, sets both processors' run modes.
bool Runner::ChooseCpu(std::string& message) {
    if (options.cpu.empty())
        options.cpu = korvex::HasTranslatedCode() || korvex::HasTranslatedSoundCode() ? "native" : "interp";
    for (const CpuWord& row : kCpuWords) {
        if (options.cpu == row.word) {
            machine->m68k_run_mode = row.mode;
            machine->z80_run_mode = row.mode;
            return true;
        }
    }
    message = "--cpu: native, blocks, interp or check";
    return false;
}

// An empty --sound takes the driver only where it can stand in for the Z80 program: a
// driver exists, the 68000 runs translated and no entries are being recorded.
bool Runner::ChooseSound(std::string& message) {
    const bool driver = machine->sound_driver != nullptr;
    if (options.sound.empty())
        options.sound = driver && options.cpu == "native" && options.record_entries.empty() ? "driver" : "z80";
    if (options.sound == "z80") {
        machine->sound_mode = korvex::Machine::kSoundZ80;
        return true;
    }
    const bool known = options.sound == "driver" || options.sound == "check";
    if (!driver || !known) {
        message = driver ? "--sound: driver, z80 or check" : kNoDriver;
        return false;
    }
    machine->sound_mode = options.sound == "driver" ? korvex::Machine::kSoundDriver : korvex::Machine::kSoundCheck;
    return true;
}

// Only a file of exactly 128 bytes replaces the chip's words. Anything else there is neither
// read (a FIFO would wait for a writer) nor written, and neither is a file that could not be
// read: the operator's settings it holds were never seen. An empty file holds nothing.
void Runner::LoadEeprom() {
    if (options.eeprom.empty()) return;
    eeprom_saver_.SetFile(options.eeprom);
    if (!eeprom_saver_.Fits()) return;
    std::vector<uint8_t> bytes;
    std::string why;
    bool in_file = false;
    if (ReadWholeFile(options.eeprom, bytes, korvex::kEepromFileSize, &why)) {
        in_file = korvex::LoadEepromFile(machine->eeprom, bytes);
    } else if (!why.empty()) {
        eeprom_saver_.Keep("could not be read (" + why + ")");
        return;
    }
    eeprom_saver_.Start(machine->eeprom, in_file);
}

}  // namespace port
