#include "board/romset/zip_entry_data.h"

#include <zlib.h>

#include <algorithm>

#include "board/romset/input_file.h"
#include "board/romset/little_endian.h"

namespace korvex {
namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr size_t kFirstInflateChunk = 64 * 1024;
constexpr uint64_t kDeflateHeaderRoom = 1024;

// What an entry's sizes allow before anything of it is read: an unpacked size within the
// caller's bound, a stored entry as long as its data, and deflate no longer than its codes
// can take (at most 15 bits a literal byte, 48 bits a match of 3 bytes or more: under two
// bytes a byte) plus room for a block header.
bool SizesFit(const ZipEntry& entry, uint64_t largest) {
    if (entry.uncompressed_size > largest) return false;
    if (entry.method == 0) return entry.compressed_size == entry.uncompressed_size;
    if (entry.method == 8) return entry.compressed_size <= 2 * uint64_t(entry.uncompressed_size) + kDeflateHeaderRoom;
    return false;
}

// Raw deflate into `out`, which must end up exactly `size` bytes with the stream ended.
// The buffer grows only as output arrives, one byte past `size` to catch a longer stream.
bool Inflate(const std::vector<uint8_t>& packed, uint32_t size, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    const size_t room = size_t(size) + 1;
    size_t produced = 0;
    int result = Z_OK;
    out.clear();
    while (result == Z_OK) {
        if (produced == out.size()) {
            if (out.size() == room) break;
            out.resize(std::min(room, std::max(out.size() * 2, kFirstInflateChunk)));
        }
        stream.next_out = out.data() + produced;
        stream.avail_out = uInt(out.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != size) return false;
    out.resize(size);
    return true;
}

}  // namespace

bool UnpackZipEntry(const std::string& zip_path, const ZipEntry& entry, uint64_t largest, std::vector<uint8_t>& out) {
    if (!SizesFit(entry, largest)) return false;
    InputFile file;
    std::vector<uint8_t> header;
    if (!file.Open(zip_path) || !file.ReadAt(entry.local_header_offset, kLocalHeaderSize, header)) return false;
    if (Le32(header.data()) != kLocalSignature) return false;
    uint32_t data_offset = entry.local_header_offset + kLocalHeaderSize + Le16(&header[26]) + Le16(&header[28]);
    std::vector<uint8_t> packed;
    if (!file.ReadAt(data_offset, entry.compressed_size, packed)) return false;
    if (entry.method == 0) {
        out = std::move(packed);
        return true;
    }
    return Inflate(packed, entry.uncompressed_size, out);
}

}  // namespace korvex
