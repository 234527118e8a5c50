#include "board/romset/checked_bytes.h"

#include <zlib.h>

#include <algorithm>

namespace korvex {

void CheckedBytes::Expect(uint64_t count) {
    if (kept_) kept_->reserve(kept_->size() + size_t(count));
}

void CheckedBytes::Take(const uint8_t* bytes, size_t count) {
    crc32_ = uint32_t(crc32_z(crc32_, bytes, count));
    if (kept_) kept_->insert(kept_->end(), bytes, bytes + count);
}

bool ReadPieces(InputFile& file, uint64_t offset, uint64_t count, CheckedBytes& into) {
    if (!file.Holds(offset, count)) return false;
    into.Expect(count);
    std::vector<uint8_t> piece(size_t(std::min<uint64_t>(count, kPieceBytes)));
    for (uint64_t done = 0; done < count;) {
        const size_t part = size_t(std::min<uint64_t>(count - done, piece.size()));
        if (!file.ReadAt(offset + done, part, piece.data())) return false;
        into.Take(piece.data(), part);
        done += part;
    }
    return true;
}

}  // namespace korvex
