/*
 * Checks a PNG file step by step and unpacks it into a Png: first the signature, then each chunk's
 * length and CRC, then the order of the chunks, then the inflated rows and last the pixels. Chunk
 * data go to two places: the IHDR bytes are kept in png.header, and the IDAT bytes are gathered
 * for one uncompress call whose output size comes from the header's width and height. Each failure
 * returns false with a short reason in error, and png may then be partly filled.
 */
#include "common/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace test_png {

namespace {
// Reads the four bytes at p as a big-endian number, the byte order PNG uses for lengths, sizes and
// CRCs.
uint32_t BigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

bool ReadPng(std::string const& path, Png& png, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return error = "no signature", false;
    std::vector<uint8_t> packed;
    std::string order;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian(&file[at]);
        // The loop test keeps at + 12 <= size here, so this subtraction cannot wrap; an empty
        // chunk still needs its 12 bytes of length, type and CRC.
        if (file.size() - at - 12 < length) return error = "chunk runs past the file", false;
        const std::string type(file.begin() + long(at) + 4, file.begin() + long(at) + 8);
        const uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length, hence the 4 + length bytes
        // starting at at + 4.
        if (crc32(0, &file[at + 4], 4 + length) != BigEndian(data + length)) return error = "bad CRC in " + type, false;
        order += type + " ";
        if (type == "IHDR") png.header.assign(data, data + length);
        if (type == "IDAT") packed.insert(packed.end(), data, data + length);
        at += 12 + length;
    }
    // Only this exact order passes, so a second IDAT or any extra chunk fails here.
    if (order != "IHDR IDAT IEND " || png.header.size() != 13) return error = "chunks " + order, false;
    png.width = BigEndian(&png.header[0]);
    png.height = BigEndian(&png.header[4]);
    // Each row is one filter byte plus three bytes per pixel, so a 2 by 3 image inflates to 3 * (1
    // + 6) = 21 bytes.
    png.raw.resize(size_t(png.height) * (1 + 3 * size_t(png.width)));
    uLongf raw_length = uLongf(png.raw.size());
    if (uncompress(png.raw.data(), &raw_length, packed.data(), uLong(packed.size())) != Z_OK ||
        raw_length != png.raw.size())
        return error = "IDAT does not inflate to the rows", false;
    for (uint32_t y = 0; y < png.height; ++y) {
        const uint8_t* row = &png.raw[y * (1 + 3 * size_t(png.width))];
        // Only filter type 0 is accepted; the other filters would depend on earlier bytes.
        if (row[0] != 0) return error = "filtered row", false;
        // Red goes to the low byte, so row bytes 10 20 30 become 0x00302010.
        for (uint32_t x = 0; x < png.width; ++x)
            png.pixels.push_back(uint32_t(row[1 + 3 * x]) | uint32_t(row[2 + 3 * x]) << 8 | uint32_t(row[3 + 3 * x]) << 16);
    }
    return true;
}


}  // namespace test_png
