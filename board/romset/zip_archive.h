#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// One record of a zip's central directory, as stored.
struct ZipEntry {
    std::string name;  // full stored name, folder part included
    uint32_t crc32 = 0;
    uint32_t compressed_size = 0;
    uint32_t uncompressed_size = 0;
    uint32_t local_header_offset = 0;
    uint16_t method = 0;
};

// An opened zip: where it lies and what its central directory lists.
struct ZipArchive {
    // True when the central directory was found and read whole; the entries
    // before any damaged record are kept either way.
    bool ReadZipDirectory(const std::string& zip_path);

    std::string path;
    std::vector<ZipEntry> entries;
};

}  // namespace korvex
