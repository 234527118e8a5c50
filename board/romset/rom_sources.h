#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/romset/rom_file.h"
#include "board/romset/zip_archive.h"

namespace korvex {

// Where the files of one set are sought: the zips in search order, then the folder.
struct RomSources {
    // Fetches one file and proves it by its CRC32, as it is read, before it is held whole. A
    // file longer than `largest` bytes (a zip entry that says it unpacks to more) fails as a
    // wrong file, before any of it is read; memory that cannot be had for it is an error too.
    // On failure `error` holds one message and `out` is of no use; on success `error` is
    // left as it was.
    bool FindSetFile(const RomFile& wanted, uint64_t largest, std::vector<uint8_t>& out, std::string& error) const;

    std::vector<ZipArchive> archives;
    std::string folder;  // empty when the set was given as a zip
};

}  // namespace korvex
