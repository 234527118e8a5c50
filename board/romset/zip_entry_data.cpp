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

bool UnpackZipEntry(const std::string& zip_path, const ZipEntry& entry, std::vector<uint8_t>& out) {
    InputFile file;
    std::vector<uint8_t> header;
    if (!file.Open(zip_path) || !file.ReadAt(entry.local_header_offset, kLocalHeaderSize, header)) return false;
    if (Le32(header.data()) != kLocalSignature) return false;
    uint32_t data_offset = entry.local_header_offset + kLocalHeaderSize + Le16(&header[26]) + Le16(&header[28]);
    std::vector<uint8_t> packed;
    if (!file.ReadAt(data_offset, entry.compressed_size, packed)) return false;
    if (entry.method == 0) {
        if (packed.size() != entry.uncompressed_size) return false;
        out = std::move(packed);
        return true;
    }
    if (entry.method == 8) return Inflate(packed, entry.uncompressed_size, out);
    return false;
}

}  // namespace korvex
