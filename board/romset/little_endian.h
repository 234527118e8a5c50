#pragma once
#include <cstddef>
#include <cstdint>

namespace korvex {

// Zip fields are little-endian whatever the host.
inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | (uint32_t(Le16(p + 2)) << 16); }

}  // namespace korvex
