#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/romset/rom_file.h"

namespace korvex {

// Words "name:crc32" separated by white space; a word without ':' has crc32 0.
std::vector<RomFile> ParseFileList(std::string_view text);

// Which files make up each region of the set, and the zips it may come in.
struct RomSetDescription {
    RomSetDescription() = default;
    // A graphics text beginning "@" followed by a hexadecimal number sets the graphics lead.
    RomSetDescription(std::string_view program, std::string_view graphics, std::string_view sound,
                      std::string_view samples, std::string set, std::string parent);

    std::vector<RomFile> program_files;
    std::vector<RomFile> graphics_files;  // taken in groups of four
    std::vector<RomFile> sound_files;
    std::vector<RomFile> sample_files;
    std::string set_name;
    std::string parent_set_name;
    uint64_t graphics_lead = 0;  // zero bytes before the graphics files
};

}  // namespace korvex
