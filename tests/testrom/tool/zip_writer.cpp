/*
 * Builds a zip archive in memory and writes it out in one go. Each file is raw-deflated at level
 * 9, and its local header, name and packed data are appended to the archive. At the same time a
 * matching central directory record, holding that header's offset, is built in a second buffer.
 * After the last file, the directory and an end record are appended. All fields are little-endian,
 * sizes and offsets are stored in 32 bits, and counts and name lengths in 16.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>

namespace testrom {
namespace {

constexpr uint16_t kVersion = 20;     // deflate needs 2.0
constexpr uint16_t kDeflated = 8;
// Zip dates pack (year - 1980) << 9 | month << 5 | day: 20 << 9 | 1 << 5 | 1 = 0x2821. With time
// and date fixed, the bytes depend only on the files.
constexpr uint16_t kDosTime = 0;      // 00:00:00
constexpr uint16_t kDosDate = 0x2821; // 2000-01-01

// Writes the low byte first, and only the low 16 bits of value are kept.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool Deflate(const std::vector<uint8_t>& data, std::vector<uint8_t>& packed) {
    z_stream stream{};
    // A window of -15 gives raw deflate with no zlib header or trailer, which is the form a zip
    // entry stores.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // deflateBound makes the buffer large enough for one Z_FINISH call to end the stream. Any
    // other result than Z_STREAM_END is taken as failure.
    packed.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

// The fields that the local header and the central directory record share.
void PutCommonFields(std::vector<uint8_t>& out, uint32_t crc, size_t packed, size_t size, size_t name) {
    Put16(out, kVersion);
    Put16(out, 0);  // flags
    Put16(out, kDeflated);
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(packed));
    Put32(out, static_cast<uint32_t>(size));
    Put16(out, static_cast<uint32_t>(name));
    Put16(out, 0);  // extra field length
}

}  // namespace

bool WriteZip(const std::string& path, const std::vector<const SetFile*>& files, std::string& error) {
    std::vector<uint8_t> archive;
    std::vector<uint8_t> directory;
    for (const SetFile* file : files) {
        std::vector<uint8_t> packed;
        if (!Deflate(file->data, packed)) {
            error = "cannot deflate " + file->name;
            return false;
        }
        uint32_t crc = static_cast<uint32_t>(crc32(0, file->data.data(), static_cast<uInt>(file->data.size())));
        // The offset is taken before the local header goes in, so the central record points at
        // that header's signature.
        uint32_t offset = static_cast<uint32_t>(archive.size());

        // The local header signature, whose bytes on disk read "PK" 3 4.
        Put32(archive, 0x04034B50);
        PutCommonFields(archive, crc, packed.size(), file->data.size(), file->name.size());
        archive.insert(archive.end(), file->name.begin(), file->name.end());
        archive.insert(archive.end(), packed.begin(), packed.end());

        Put32(directory, 0x02014B50);
        Put16(directory, kVersion);  // made by
        PutCommonFields(directory, crc, packed.size(), file->data.size(), file->name.size());
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk number
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory.insert(directory.end(), file->name.begin(), file->name.end());
    }
    // Everything before the directory is local entries, so its offset is the archive size so far.
    uint32_t directory_offset = static_cast<uint32_t>(archive.size());
    archive.insert(archive.end(), directory.begin(), directory.end());
    Put32(archive, 0x06054B50);
    Put16(archive, 0);  // this disk
    Put16(archive, 0);  // disk with the directory
    // Entries on this disk and entries in total are both the file count.
    Put16(archive, static_cast<uint32_t>(files.size()));
    Put16(archive, static_cast<uint32_t>(files.size()));
    Put32(archive, static_cast<uint32_t>(directory.size()));
    Put32(archive, directory_offset);
    Put16(archive, 0);  // comment length

    // If the file can't be opened, write leaves the stream failed and the check below catches it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace testrom
