#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/romset/input_file.h"

namespace korvex {

// Files are read and unpacked a piece at a time, so that a file that turns out not to be the
// wanted one never takes more memory than a piece.
inline constexpr size_t kPieceBytes = 256 * 1024;

// A file's bytes as they arrive, in order: each piece goes into the CRC32, and is kept at the
// end of `kept` when there is one. A piece is put straight where it stays: after the kept
// bytes, or in scratch room when nothing is kept. Taking room may throw std::bad_alloc.
class CheckedBytes {
public:
    explicit CheckedBytes(std::vector<uint8_t>* kept) : kept_(kept) {}

    // Room for `count` more bytes, taken at once when they are known to be coming.
    void Expect(uint64_t count);
    // Where the next piece of at most `count` bytes goes.
    uint8_t* Room(size_t count);
    // The first `count` bytes of that room arrived.
    void Took(size_t count);
    uint32_t Crc32() const { return crc32_; }

private:
    std::vector<uint8_t>* kept_;
    std::vector<uint8_t> scratch_;
    uint8_t* room_ = nullptr;
    size_t kept_before_ = 0;
    uint32_t crc32_ = 0;
};

// Passes `count` bytes of `file` from `offset` to `into`, a piece at a time; false, with nothing
// read, when the file does not hold them, and on a short read.
bool ReadPieces(InputFile& file, uint64_t offset, uint64_t count, CheckedBytes& into);

}  // namespace korvex
