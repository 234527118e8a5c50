/*
 * Builds zip archives byte by byte for tests. Each member is packed and written as a local header
 * with its name, a three-byte extra field and the data. Its central directory record goes into a
 * second buffer, which is appended after the last member and followed by the end record. The knobs
 * of ZipMember and ZipLayout replace single fields, mostly in the central directory, so a reader
 * can be fed sizes, offsets, counts and signatures that disagree with the bytes. Deflate makes raw
 * deflate streams, and DeflatedZeros makes very long streams of zeros by repeating one flushed
 * chunk.
 */
#include "romset/support/zip_writer.h"

#include <zlib.h>

namespace ziptest {
namespace {

// Little-endian, low byte first: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    // Low half first, so 0x04034B50 is written as 50 4B 03 04.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::vector<uint8_t> Packed(const ZipMember& member) {
    // A given packed stream is used as is; the break and flip knobs do not touch it.
    if (member.packed) return *member.packed;
    std::vector<uint8_t> packed = member.method == 8 ? Deflate(member.data) : member.data;
    // In a raw deflate stream, bits 1 and 2 of the first byte hold the first block's type; setting
    // both gives type 3.
    if (member.break_deflate && !packed.empty()) packed[0] |= 0x06;
    if (member.flip_first_byte && !packed.empty()) packed[0] ^= 0xFF;
    return packed;
}

// Deflates `count` more zeros of the stream, ending on a byte boundary (or the stream's end).
std::vector<uint8_t> DeflateMore(z_stream& stream, const std::vector<uint8_t>& zeros, size_t count, int flush) {
    // The 16 spare bytes leave room for the sync flush's empty block; the whole piece is expected
    // to fit in this one deflate call.
    std::vector<uint8_t> out(deflateBound(&stream, uLong(count)) + 16);
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(count);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    // Keeps only what was written.
    out.resize(out.size() - stream.avail_out);
    return out;
}

}  // namespace

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

uint32_t Crc32(const std::vector<uint8_t>& data) { return uint32_t(crc32_z(0, data.data(), data.size())); }

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    z_stream stream{};
    // Window bits of -15 give a raw stream with no zlib header or checksum, which is what zip
    // method 8 holds.
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that one Z_FINISH call completes the stream.
    std::vector<uint8_t> out(deflateBound(&stream, uLong(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = uInt(data.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> DeflatedZeros(uint64_t count) {
    constexpr size_t kChunk = 1 << 20;
    const std::vector<uint8_t> zeros(kChunk);
    const uint64_t chunks = count / kChunk;
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out;
    // The first chunk fills the window with zeros. Z_SYNC_FLUSH ends each piece on a byte
    // boundary, so pieces can be joined.
    if (chunks > 0) out = DeflateMore(stream, zeros, kChunk, Z_SYNC_FLUSH);
    if (chunks > 1) {
        // Past the first chunk the window holds only zeros: the second chunk's blocks unpack to
        // the same zeros wherever they are repeated.
        const std::vector<uint8_t> repeated = DeflateMore(stream, zeros, kChunk, Z_SYNC_FLUSH);
        // For 32 MiB, chunks is 32: the first chunk, then the second chunk's bytes 31 times.
        for (uint64_t k = 1; k < chunks; ++k) out.insert(out.end(), repeated.begin(), repeated.end());
    }
    // The remainder, possibly empty, closes the stream; below 1 MiB this is the whole stream.
    const std::vector<uint8_t> last = DeflateMore(stream, zeros, size_t(count % kChunk), Z_FINISH);
    out.insert(out.end(), last.begin(), last.end());
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> BuildZip(const ZipLayout& layout) {
    std::vector<uint8_t> zip;
    std::vector<uint8_t> directory;
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const ZipMember& m = layout.members[i];
        std::vector<uint8_t> packed = Packed(m);
        // The same CRC32 goes into both headers.
        uint32_t crc = m.crc32.value_or(Crc32(m.data));
        // Taken before this member is written, so it points at its own local header.
        uint32_t offset = uint32_t(zip.size());

        // The spoilt value differs from the local header signature only in its lowest bit.
        Put32(zip, m.bad_local_signature ? 0x04034B51 : 0x04034B50);
        Put16(zip, 20);  // version needed
        Put16(zip, 0);   // flags
        Put16(zip, m.method);
        Put32(zip, 0);  // time and date
        Put32(zip, crc);
        // The local header always carries the true sizes; only the central directory's can be
        // overridden.
        Put32(zip, uint32_t(packed.size()));
        Put32(zip, uint32_t(m.data.size()));
        Put16(zip, uint32_t(m.name.size()));
        // The declared length matches the three bytes put after the name.
        Put16(zip, 3);  // a short extra field, skipped by its length
        zip.insert(zip.end(), m.name.begin(), m.name.end());
        zip.insert(zip.end(), {0xAA, 0xBB, 0xCC});
        zip.insert(zip.end(), packed.begin(), packed.end());

        // An empty optional compares unequal to every index, so no record is spoilt.
        bool spoilt = layout.bad_record_signature == i;
        Put32(directory, spoilt ? 0x02014B51 : 0x02014B50);
        Put16(directory, 20);  // version made by
        Put16(directory, 20);  // version needed
        Put16(directory, 0);   // flags
        Put16(directory, m.method);
        Put32(directory, 0);  // time and date
        Put32(directory, crc);
        Put32(directory, m.compressed_size.value_or(uint32_t(packed.size())));
        Put32(directory, m.uncompressed_size.value_or(uint32_t(m.data.size())));
        Put16(directory, uint32_t(m.name.size()));
        // A 2-byte extra field and a 1-byte comment, filled by the three bytes put after the name.
        Put16(directory, 2);  // extra field
        Put16(directory, 1);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, m.local_header_offset.value_or(offset));
        directory.insert(directory.end(), m.name.begin(), m.name.end());
        directory.insert(directory.end(), {0x01, 0x02, '!'});
    }
    uint32_t directory_offset = uint32_t(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    // `entry_count` overrides both counts in the end record.
    uint16_t count = layout.entry_count.value_or(uint16_t(layout.members.size()));
    Put32(zip, 0x06054B50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, count);
    Put16(zip, count);
    Put32(zip, layout.directory_size.value_or(uint32_t(directory.size())));
    Put32(zip, layout.directory_offset.value_or(directory_offset));
    Put16(zip, 0);  // comment length
    // Bytes after the end record, so a reader has to search back to find it.
    zip.insert(zip.end(), layout.after_archive.begin(), layout.after_archive.end());
    return zip;
}

}  // namespace ziptest
