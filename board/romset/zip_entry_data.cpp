#include "board/romset/zip_entry_data.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "board/romset/little_endian.h"

namespace korvex {
namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kLocalHeaderSize = 30;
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

// A raw deflate stream, ended with its owner (also when taking a piece throws).
class Inflater {
public:
    Inflater() { ready_ = inflateInit2(&stream_, -15) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Unpacks `packed` bytes of `file` from `offset`, which must come to exactly `size` bytes
    // with the stream ended.
    bool Unpack(InputFile& file, uint64_t offset, uint64_t packed, uint64_t size, CheckedBytes& into) {
        if (!ready_) return false;
        std::vector<uint8_t> in(size_t(std::min<uint64_t>(packed, kPieceBytes)));
        uint64_t read = 0, produced = 0;
        int result = Z_OK;
        while (result == Z_OK) {
            if (stream_.avail_in == 0 && read < packed) {
                const size_t part = size_t(std::min<uint64_t>(packed - read, in.size()));
                if (!file.ReadAt(offset + read, part, in.data())) return false;
                stream_.next_in = in.data();
                stream_.avail_in = uInt(part);
                read += part;
            }
            // Room up to one byte past the size: an empty entry gets room to end its stream in,
            // and one longer than it says stops with none left, short of its end.
            const size_t room = size_t(std::min<uint64_t>(kPieceBytes, size + 1 - produced));
            stream_.next_out = into.Room(room);
            stream_.avail_out = uInt(room);
            result = inflate(&stream_, Z_NO_FLUSH);
            const size_t got = room - stream_.avail_out;
            into.Took(got);
            produced += got;
        }
        return result == Z_STREAM_END && produced == size;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

bool UnpackZipEntry(const std::string& zip_path, const ZipEntry& entry, uint64_t largest, CheckedBytes& into) {
    if (!SizesFit(entry, largest)) return false;
    InputFile file;
    std::vector<uint8_t> header;
    if (!file.Open(zip_path) || !file.ReadAt(entry.local_header_offset, kLocalHeaderSize, header)) return false;
    if (Le32(header.data()) != kLocalSignature) return false;
    const uint32_t data_offset = entry.local_header_offset + kLocalHeaderSize + Le16(&header[26]) + Le16(&header[28]);
    if (entry.method == 0) return ReadPieces(file, data_offset, entry.compressed_size, into);
    return Inflater().Unpack(file, data_offset, entry.compressed_size, entry.uncompressed_size, into);
}

}  // namespace korvex
