/*
 * Builds a whole PNG file in memory from 32-bit pixels, then writes it to disk in one go. RawRows
 * turns each row into a filter byte followed by red, green and blue bytes. zlib's compress2 packs
 * all the rows into one stream. PutChunk frames the header, the packed data and the end marker
 * after the eight-byte signature, each chunk with a big-endian length and a CRC-32. The file is
 * opened only once compression has succeeded, so a compression failure creates no file.
 */
#include "board/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace korvex {

namespace {

// Most significant byte first, as PNG stores every length and dimension.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Length, type, data and the CRC-32 of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
    PutBigEndian(out, uint32_t(length));
    // The CRC starts at type_at, so it covers the four type bytes and the data but not the length
    // just written.
    const size_t type_at = out.size();
    out.insert(out.end(), type, type + 4);
    if (length != 0) out.insert(out.end(), data, data + length);
    PutBigEndian(out, uint32_t(crc32(0, out.data() + type_at, uInt(4 + length))));
}

// One filter-type-0 byte per row, then red, green, blue of each pixel.
std::vector<uint8_t> RawRows(const uint32_t* pixels, int width, int height, int pitch) {
    std::vector<uint8_t> raw;
    // One filter byte plus three bytes a pixel per row: a 320 by 240 picture takes 240 * (1 + 960)
    // = 230640 bytes.
    raw.reserve(size_t(height) * (1 + 3 * size_t(width)));
    for (int y = 0; y < height; ++y) {
        // Rows may sit further apart than the picture is wide; only the first `width` pixels of
        // each are taken.
        const uint32_t* row = pixels + size_t(y) * size_t(pitch);
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // For a pixel 0x00BBGGRR the low byte is red, and the top byte is dropped.
            raw.push_back(uint8_t(row[x]));
            raw.push_back(uint8_t(row[x] >> 8));
            raw.push_back(uint8_t(row[x] >> 16));
        }
    }
    return raw;
}

}  // namespace

bool WritePng(std::string const& path, const uint32_t* pixels, int width, int height, int pitch,
              std::string& message) {
    // A pitch shorter than the width would make rows overlap.
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) {
        message = "no picture to write to " + path;
        return false;
    }
    const std::vector<uint8_t> raw = RawRows(pixels, width, height, pitch);
    // compressBound is the worst case; compress2 rewrites packed_length to the real size, which is
    // the length the IDAT chunk uses.
    uLongf packed_length = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_length);
    if (compress2(packed.data(), &packed_length, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        message = "could not compress the picture for " + path;
        return false;
    }

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit truecolour, deflate, no filter, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", packed.data(), packed_length);
    PutChunk(file, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) {
        message = "cannot open " + path + " for writing";
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
    // The file is closed by hand so that fclose's result, which can report a write that failed
    // late, is checked.
    if (std::fclose(out.release()) != 0 || !written) {
        message = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace korvex
