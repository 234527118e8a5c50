#pragma once
#include <string>

#include "board/romset/rom_set.h"
#include "board/romset/rom_set_description.h"

namespace korvex {

// Finds the set at `path` (a zip or a folder, with the set's and parent's zips beside
// or inside it), fetches and checks every file and assembles the regions. A file longer
// than the board reaches of its region is refused by its size, unread; memory that cannot
// be had for a file or a region is the set's error too. On false `error` holds one
// message and `set` is partly filled; on true `error` is untouched.
bool LoadRomSet(const std::string& path, const RomSetDescription& description, RomSet& set, std::string& error);

}  // namespace korvex
