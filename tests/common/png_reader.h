#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace test_png {

struct Png {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> header;  // IHDR's 13 bytes
    std::vector<uint8_t> raw;     // inflated rows, filter byte first
    std::vector<uint32_t> pixels;  // 0x00BBGGRR, as the board's picture holds them
};

// Reads the PNGs this system writes: 8-bit RGB, unfiltered rows, every chunk's CRC checked.
bool ReadPng(std::string const& path, Png& png, std::string& error);

}  // namespace test_png
