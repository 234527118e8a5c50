#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

// One member of a zip made for a test, with knobs that spoil single fields.
struct ZipMember {
    std::string name = {};
    std::vector<uint8_t> data = {};
    uint16_t method = 0;  // 0 stored, 8 deflate; anything else is written stored under that number
    std::optional<std::vector<uint8_t>> packed = {};  // stored as the member's data instead of `data` packed
    std::optional<uint32_t> crc32 = {};              // stored CRC32 instead of the data's
    std::optional<uint32_t> compressed_size = {};    // central directory field
    std::optional<uint32_t> uncompressed_size = {};  // central directory field
    std::optional<uint32_t> local_header_offset = {};
    bool break_deflate = false;          // first block gets the reserved block type
    bool flip_first_byte = false;        // packed data differs from what the CRC32 was taken of
    bool bad_local_signature = false;
};

struct ZipLayout {
    std::vector<ZipMember> members = {};
    std::optional<size_t> bad_record_signature = {};  // central record whose signature is spoilt
    std::optional<uint16_t> entry_count = {};
    std::optional<uint32_t> directory_size = {};
    std::optional<uint32_t> directory_offset = {};
    std::vector<uint8_t> after_archive = {};  // bytes following the end record
};

std::vector<uint8_t> BuildZip(const ZipLayout& layout);
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);
// A raw deflate stream of `count` zero bytes, a few kilobytes a gigabyte, made without them.
std::vector<uint8_t> DeflatedZeros(uint64_t count);
uint32_t Crc32(const std::vector<uint8_t>& data);
std::vector<uint8_t> Bytes(const std::string& text);

}  // namespace ziptest
