/*
 * Passes a file's bytes through a running CRC-32 one piece at a time, either appending them to a
 * kept vector or reusing one scratch buffer. ReadPieces runs the Expect, Room, Took cycle for
 * every piece.
 */
#include "board/romset/checked_bytes.h"

#include <zlib.h>

#include <algorithm>

namespace korvex {

void CheckedBytes::Expect(uint64_t count) {
    if (kept_) kept_->reserve(kept_->size() + size_t(count));
}

uint8_t* CheckedBytes::Room(size_t count) {
    if (!kept_) {
        // Scratch only grows, so one buffer serves every piece.
        if (scratch_.size() < count) scratch_.resize(count);
        return room_ = scratch_.data();
    }
    kept_before_ = kept_->size();
    // Room grows the kept bytes by the whole count; Took trims them back to what arrived.
    kept_->resize(kept_before_ + count);
    return room_ = kept_->data() + kept_before_;
}

void CheckedBytes::Took(size_t count) {
    crc32_ = uint32_t(crc32_z(crc32_, room_, count));
    if (kept_) kept_->resize(kept_before_ + count);
}

bool ReadPieces(InputFile& file, uint64_t offset, uint64_t count, CheckedBytes& into) {
    // Checked before Expect, so a range past the file's end reserves nothing.
    if (!file.Holds(offset, count)) return false;
    into.Expect(count);
    for (uint64_t done = 0; done < count;) {
        const size_t part = size_t(std::min<uint64_t>(count - done, kPieceBytes));
        if (!file.ReadAt(offset + done, part, into.Room(part))) return false;
        into.Took(part);
        done += part;
    }
    return true;
}

}  // namespace korvex
