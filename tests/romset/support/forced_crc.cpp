#include "romset/support/forced_crc.h"

#include <zlib.h>

#include <vector>

namespace ziptest {

uint32_t Crc32OfZeros(uint64_t count) {
    // Runs of zeros doubled by crc32_combine: only 64 KiB of them are ever read.
    constexpr uint64_t kRun = 1 << 16;
    const std::vector<uint8_t> zeros(kRun);
    uint32_t result = uint32_t(crc32_z(0, zeros.data(), size_t(count % kRun)));
    uint32_t run = uint32_t(crc32_z(0, zeros.data(), kRun));
    uint64_t run_length = kRun;
    for (uint64_t runs = count / kRun; runs > 0; runs >>= 1) {
        if (runs & 1) result = uint32_t(crc32_combine64(result, run, z_off64_t(run_length)));
        run = uint32_t(crc32_combine64(run, run, z_off64_t(run_length)));
        run_length *= 2;
    }
    return result;
}

// Four bytes fed into the CRC register have the same effect as four zero bytes fed into the
// register XORed with them. So the register that four zero bytes take to `wanted` is found by
// running the CRC backwards (each table entry's top byte tells its index), and the bytes are
// what it differs in from the register after the data.
std::array<uint8_t, 4> CrcForcingBytes(uint32_t so_far, uint32_t wanted) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    uint32_t state = ~wanted;
    for (int step = 0; step < 4; ++step) {
        uint32_t index = 0;
        while (table[index] >> 24 != state >> 24) ++index;
        state = ((state ^ table[index]) << 8) | index;
    }
    const uint32_t bytes = state ^ ~so_far;
    return {uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16), uint8_t(bytes >> 24)};
}

}  // namespace ziptest
