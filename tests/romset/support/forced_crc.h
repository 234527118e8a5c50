#pragma once
#include <array>
#include <cstdint>

namespace ziptest {

// The CRC32 of `count` zero bytes, worked out without them.
uint32_t Crc32OfZeros(uint64_t count);

// The four bytes that, put after data whose CRC32 is `so_far`, make the CRC32 of the whole `wanted`.
std::array<uint8_t, 4> CrcForcingBytes(uint32_t so_far, uint32_t wanted);

}  // namespace ziptest
