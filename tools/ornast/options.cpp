/*
 * Turns the command-line words into Options. --all-flags stands alone, and every other option
 * takes the next word, either as a path or as a count checked by parse_count. A repeated option
 * keeps its last value. After the loop the combination is checked: a ROM set or raw binaries, but
 * not both and not neither, plus an output folder.
 */
#include "tools/ornast/options.h"

#include <cerrno>
#include <cstdlib>

namespace ornast {

const char kUsage[] =
    "usage: ornast (--rom PATH | [--binary FILE] [--z80-binary FILE]) --out DIR [--entries FILE]\n"
    "              [--hooks FILE] [--z80-entries FILE] [--files N] [--per-file N] [--z80-files N]\n"
    "              [--all-flags]\n"
    "Translates the 68000 program into C++ routines in DIR/m68k_NNN.cpp (N files of up to\n"
    "--per-file routines each), the Z80 sound program into DIR/z80_NNN.cpp (--z80-files files\n"
    "of up to 16 routines each) and their block tables into DIR/tables.cpp. A ROM set gives both\n"
    "programs; a raw binary gives one. Flags that no later instruction of a block can read are left\n"
    "out of the 68000 code, except with --all-flags.\n";

namespace {

// Accepts only plain decimal digits, so the signs, spaces and other forms that strtoul would take
// are refused, and errno catches overflow. Example: "64" gives 64, while "0", "100001" and "+5"
// are refused. On failure value keeps its old content.
bool parse_count(const std::string& word, uint32_t& value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long parsed = std::strtoul(word.c_str(), nullptr, 10);
    if (errno != 0 || parsed == 0 || parsed > 100000) return false;
    value = uint32_t(parsed);
    return true;
}

}  // namespace

bool parse_options(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // Empty when the word is the last one, which the check below turns into an error for
        // options that take a value.
        std::string value = i + 1 < argc ? argv[i + 1] : "";
        std::string* text = nullptr;
        uint32_t* count = nullptr;
        if (word == "--all-flags") {
            options.all_flags = true;
            continue;
        }
        if (word == "--rom") text = &options.rom;
        else if (word == "--binary") text = &options.binary;
        else if (word == "--entries") text = &options.entries;
        else if (word == "--hooks") text = &options.hooks;
        else if (word == "--z80-binary") text = &options.z80_binary;
        else if (word == "--z80-entries") text = &options.z80_entries;
        else if (word == "--out") text = &options.out;
        else if (word == "--files") count = &options.files;
        else if (word == "--per-file") count = &options.per_file;
        else if (word == "--z80-files") count = &options.z80_files;
        else {
            error = "unknown argument " + word;
            return false;
        }
        if (i + 1 >= argc) {
            error = word + " needs a value";
            return false;
        }
        ++i;
        if (text) *text = value;
        // The count is written only after it parses, so a bad number leaves the default in place.
        if (count && !parse_count(value, *count)) {
            error = word + " takes a number from 1 to 100000, not " + value;
            return false;
        }
    }
    bool raw = !options.binary.empty() || !options.z80_binary.empty();
    // Both sides are true when neither was given and both are false when both were, so exactly
    // those two cases are rejected.
    if (options.rom.empty() == !raw) {
        error = "give --rom, or --binary and/or --z80-binary";
        return false;
    }
    if (options.out.empty()) {
        error = "--out is needed";
        return false;
    }
    return true;
}

}  // namespace ornast
