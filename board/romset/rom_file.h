#pragma once
#include <cstdint>
#include <string>

namespace korvex {

// One file of the set: its name and the CRC32 it must have (0: found by name, not checked).
struct RomFile {
    std::string name;
    uint32_t crc32 = 0;

    bool operator==(const RomFile&) const = default;
};

}  // namespace korvex
