#pragma once
#include <cstdint>
#include <string>

namespace ornast {

struct Options {
    std::string rom;         // a ROM set, checked against the game's set table
    std::string binary;      // or a raw 68000 program
    std::string z80_binary;  // and/or a raw Z80 sound program
    std::string entries;  // the entries file of recorded places, optional
    std::string hooks;    // registry addresses the run loop must get control at, optional
    std::string z80_entries;  // the Z80's entries file (".z80"), optional
    std::string out;      // folder for the generated sources
    uint32_t files = 1;   // 68000 routine files the build expects
    uint32_t per_file = 64;
    uint32_t z80_files = 1;  // sound routine files the build expects
    bool all_flags = false;  // compute every flag of every instruction, dead or not
};

extern const char kUsage[];

// False with `error` set on a word that is no option, a missing value or a bad number.
bool parse_options(int argc, const char* const* argv, Options& options, std::string& error);

}  // namespace ornast
