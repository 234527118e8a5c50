#pragma once
#include <cstdint>
#include <string>

namespace korvex {

// Writes 32-bit pixels 0x00BBGGRR (rows `pitch` pixels apart) as an 8-bit RGB PNG.
// Returns false with `message` filled when the picture is empty or the file cannot be written.
bool WritePng(std::string const& path, const uint32_t* pixels, int width, int height, int pitch,
              std::string& message);

}  // namespace korvex
