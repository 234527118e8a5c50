/*
 * Moves raw bytes between board state and a byte vector: saving appends at the end, while loading
 * copies from the read position and advances it. A short read or mismatched tag clears the ok
 * flag, which nothing here sets again.
 */
#include "board/state_stream.h"

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "state numbers are stored as host little-endian bytes");

void StateStream::Bytes(void* data, size_t count) {
    if (count == 0) return;
    if (saving_) {
        auto* p = static_cast<const uint8_t*>(data);
        bytes_->insert(bytes_->end(), p, p + count);
        return;
    }
    // Written as two tests so that a position past the end cannot wrap the subtraction.
    if (bytes_->size() < position_ || bytes_->size() - position_ < count) {
        ok_ = false;
        return;
    }
    std::memcpy(data, bytes_->data() + position_, count);
    position_ += count;
}

void StateStream::Tag(uint32_t tag) {
    uint32_t value = tag;
    if (saving_) {
        Bytes(&value, 4);
        return;
    }
    if (bytes_->size() < position_ || bytes_->size() - position_ < 4) {
        ok_ = false;
        return;
    }
    Bytes(&value, 4);
    if (value != tag) ok_ = false;
}
