// ornast: translates a set's 68000 program and its Z80 sound program ahead of time into C++
// routines and the block tables the run-time dispatches through.
#include <cstdio>
#include <string>
#include <vector>

#include "board/romset/game_set.h"
#include "board/romset/load_rom_set.h"
#include "tools/ornast/options.h"
#include "tools/ornast/output_file.h"
#include "tools/ornast/translate_m68k.h"
#include "tools/ornast/translate_z80.h"
#include "translated/entries/entries_file.h"

namespace {

// Fills the 68000 and sound images either from a ROM set, which gives both, or from raw binaries,
// each of them optional. An image with no file given is left as it was. Returns false with error
// set when a read fails.
bool load_programs(const ornast::Options& options, ornast::ProgramImage& image, ornast::ProgramImage& sound,
                   std::string& error) {
    if (options.rom.empty()) {
        if (!options.binary.empty() && !ornast::read_program_binary(options.binary, image, error)) return false;
        // With no Z80 binary given this is true, whatever was read above.
        return options.z80_binary.empty() || ornast::read_program_binary(options.z80_binary, sound, error);
    }
    korvex::RomSet set;
    if (!korvex::LoadRomSet(options.rom, korvex::GameSetDescription(), set, error)) return false;
    image = ornast::ProgramImage(std::move(set.program_image));
    sound = ornast::ProgramImage(std::move(set.sound_program));
    return true;
}

// The sound program's routines into their files; its rows into the tables.
bool translate_sound(const ornast::Options& options, ornast::Z80Inputs& inputs, ornast::Tables& tables,
                     std::string& error) {
    if (!options.z80_entries.empty() && !korvex::ReadAddressFile(options.z80_entries, inputs.entries, error))
        return false;
    ornast::Z80Translation z80 = ornast::translate_z80(inputs);
    ornast::ChunkReport report;
    // The report tells how many of the expected files hold routines and how many were rewritten.
    if (!ornast::write_chunks(ornast::z80_chunk_layout(options.out, options.z80_files), z80.routines, report, error))
        return false;
    // The sound rows go into the tables only after their routines are written.
    tables.z80 = std::move(z80.rows);
    std::printf("ornast: %zu sound routines, %zu blocks, %zu port instructions left to the interpreter; "
                "%u of %u files used, %u rewritten\n",
                z80.routines.size(), tables.z80.size(), z80.hand_offs, report.used, options.z80_files, report.written);
    for (uint32_t address : z80.ignored_entries)
        std::printf("ornast: no sound routine at %04X (no whole instruction below 8000)\n", address);
    return true;
}

// Runs the job in order: load both programs, read the 68000 entries and hooks, translate and write
// the 68000 routines, then the sound program, and only then tables.cpp, which needs the rows of
// both. Any failure returns false with error set, and files written before it stay.
bool translate(const ornast::Options& options, std::string& error) {
    ornast::M68KInputs inputs;
    ornast::Z80Inputs sound;
    if (!load_programs(options, inputs.image, sound.image, error)) return false;
    if (!options.entries.empty() && !korvex::ReadAddressFile(options.entries, inputs.entries, error)) return false;
    if (!options.hooks.empty() && !korvex::ReadAddressFile(options.hooks, inputs.hooks, error)) return false;
    // Tells the translator whether flags found dead should still be computed.
    inputs.all_flags = options.all_flags;

    ornast::M68KTranslation m68k = ornast::translate_m68k(inputs);
    ornast::ChunkReport report;
    if (!ornast::write_chunks(ornast::m68k_chunk_layout(options.out, options.files, options.per_file), m68k.routines,
                              report, error))
        return false;

    ornast::Tables tables;
    tables.m68k = std::move(m68k.rows);
    // The hook addresses go into the tables beside the 68000 rows.
    tables.known_hooks = inputs.hooks;
    if (!translate_sound(options, sound, tables, error)) return false;
    bool tables_written = false;
    // Left untouched when tables.cpp already holds the same text, and tables_written records which
    // case happened for the summary below.
    if (!ornast::write_if_changed(options.out + "/tables.cpp", ornast::tables_source(tables), tables_written, error))
        return false;

    std::printf("ornast: %zu 68000 routines, %zu blocks, %zu instructions left to the interpreter; "
                "%u of %u files used, %u rewritten%s\n",
                m68k.routines.size(), tables.m68k.size(), m68k.hand_offs, report.used, options.files,
                report.written, tables_written ? ", tables rewritten" : "");
    for (uint32_t address : m68k.ignored_entries)
        std::printf("ornast: no routine at %06X (odd, outside the program, a hook or not an instruction)\n", address);
    return true;
}

}  // namespace

// Exits with 2 for a bad command line, printing the usage text after the message, with 1 when
// translation fails and with 0 on success.
int main(int argc, char** argv) {
    ornast::Options options;
    std::string error;
    if (!ornast::parse_options(argc, argv, options, error)) {
        std::fprintf(stderr, "ornast: %s\n%s", error.c_str(), ornast::kUsage);
        return 2;
    }
    if (!translate(options, error)) {
        std::fprintf(stderr, "ornast: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
