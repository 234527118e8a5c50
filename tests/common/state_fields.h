/*
 * Lets a test find a named number inside a saved state and read or overwrite it. Fields holds the
 * table of names and Find looks one up. A Layout built over the state's bytes finds each chunk by
 * its four-byte tag, and Offset turns a Field into an absolute position, or into nothing when the
 * chunk is missing or the field would run past the end. Read and Write then move the little-endian
 * bytes. Fields from the board's part onward depend on the EEPROM tag and on the queue count read
 * from the state itself, so damaging that count moves them.
 */
#pragma once
// The numbers of a saved board state and where they lie, for tests that damage them: each
// field by the chunk it belongs to, its offset there and its width (numbers little-endian).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace state_fields {

// Chunks in their order in a state; the board's own part follows the EEPROM's 161 bytes, its
// queued writes (12 bytes each) its queue count, and its last two fields the queued writes.
enum class Chunk { kM68K, kZ80, kDriver, kQSound, kVideo, kEeprom, kBoard, kQueue, kAfterQueue };

// offset counts from the first byte of the chunk's tag, since Offset adds it to where the tag was
// found, so d0 at 4 starts right after the tag; the board, queue and after-queue chunks count from
// the bases that Offset works out.
struct Field {
    const char* name;
    Chunk chunk;
    size_t offset;
    size_t width;
};

// The board's part begins this many bytes after the EEPROM tag.
inline constexpr size_t kEepromChunk = 161;
// This is where the 8-byte write count sits; the 12-byte records follow straight after it.
inline constexpr size_t kQueueCount = 303346;  // in the board's own part
inline constexpr size_t kWriteRecord = 12;

inline const std::vector<Field>& Fields() {
    using enum Chunk;
    // The table is built on the first call, and every later call returns the same vector.
    static const std::vector<Field> fields = {
        {"d0", kM68K, 4, 4}, {"a0", kM68K, 36, 4}, {"a7", kM68K, 64, 4}, {"other sp", kM68K, 68, 4},
        {"pc", kM68K, 72, 4}, {"C", kM68K, 76, 1}, {"S", kM68K, 81, 1}, {"interrupt mask", kM68K, 83, 1},
        {"stopped", kM68K, 84, 1}, {"pending level", kM68K, 85, 1}, {"68000 cycles", kM68K, 86, 8},
        {"idle cycles", kM68K, 94, 8}, {"idle pc", kM68K, 102, 4}, {"idle sp", kM68K, 106, 4},
        {"idle byte", kM68K, 110, 4}, {"idle armed", kM68K, 114, 1},

        {"B", kZ80, 4, 1}, {"A", kZ80, 11, 1}, {"F", kZ80, 12, 1}, {"IX", kZ80, 22, 2}, {"SP", kZ80, 26, 2},
        {"PC", kZ80, 28, 2}, {"I", kZ80, 30, 1}, {"IFF1", kZ80, 32, 1}, {"halted", kZ80, 34, 1}, {"IM", kZ80, 35, 1},
        {"IRQ", kZ80, 36, 1}, {"EI delay", kZ80, 37, 1}, {"Z80 cycles", kZ80, 38, 8},

        {"start countdown", kDriver, 4, 1}, {"skip countdown", kDriver, 5, 1}, {"tick count", kDriver, 7, 1},
        {"pending commands", kDriver, 8, 1}, {"pending sequencer", kDriver, 9, 1}, {"ring write", kDriver, 267, 1},
        {"ring read", kDriver, 268, 1}, {"song count", kDriver, 272, 2}, {"song table", kDriver, 276, 4},
        {"last start", kDriver, 280, 4}, {"global tempo", kDriver, 284, 2}, {"effect 0 state", kDriver, 308, 1},
        {"effect 0 time", kDriver, 312, 4}, {"effect 0 place", kDriver, 320, 4}, {"music 0 time", kDriver, 2104, 4},
        {"music 0 place", kDriver, 2112, 4}, {"music 0 envelope", kDriver, 2166, 1}, {"ADPCM 0 left", kDriver, 3896, 2},

        {"voice 0 bank", kQSound, 4, 2}, {"voice 0 address", kQSound, 6, 2}, {"voice 0 rate", kQSound, 10, 2},
        {"voice 0 loop", kQSound, 12, 2}, {"voice 0 end", kQSound, 14, 2}, {"pan 0", kQSound, 260, 2},
        {"echo length", kQSound, 292, 2}, {"delay length", kQSound, 296, 2}, {"delay position", kQSound, 2348, 2},
        {"reset request", kQSound, 2352, 2}, {"silent left", kQSound, 2355, 4}, {"sample counter", kQSound, 2359, 4},
        {"QSound mode", kQSound, 2363, 1},

        {"sprite priority", kVideo, 20484, 2}, {"last sprite", kVideo, 20486, 4},

        {"EEPROM bit count", kEeprom, 141, 4}, {"EEPROM output position", kEeprom, 145, 4},
        {"EEPROM address", kEeprom, 153, 4},

        {"video register A0", kBoard, 303136, 2}, {"video register B8", kBoard, 303216, 2},
        {"output register 0", kBoard, 303264, 2}, {"frame count", kBoard, 303276, 8}, {"line", kBoard, 303284, 4},
        {"line end", kBoard, 303288, 8}, {"vblank flag", kBoard, 303296, 1}, {"raster flag", kBoard, 303297, 1},
        {"raster counter 1", kBoard, 303298, 2}, {"raster counter 2", kBoard, 303300, 2},
        {"raster position in use", kBoard, 303302, 2}, {"raster reload 1", kBoard, 303304, 2},
        {"raster reload 2", kBoard, 303306, 2}, {"raster position", kBoard, 303308, 2},
        {"object bank", kBoard, 303310, 1}, {"sound CPU running", kBoard, 303311, 1}, {"Z80 bank", kBoard, 303312, 1},
        {"sound target", kBoard, 303313, 8}, {"next timer", kBoard, 303321, 8}, {"sample count", kBoard, 303329, 8},
        {"next sample time", kBoard, 303337, 8}, {"driver tick pending", kBoard, 303345, 1},
        {"queued writes", kBoard, kQueueCount, 8}, {"first write's register", kQueue, 0, 1},
        {"first write's delay", kQueue, 8, 4}, {"second write's delay", kQueue, 20, 4},
        {"next write time", kAfterQueue, 0, 8}, {"last write time", kAfterQueue, 8, 8},
    };
    return fields;
}

// Returns the first field with that name, or nullptr for an unknown name.
inline const Field* Find(const char* name) {
    for (const Field& field : Fields())
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

// Where each chunk begins, found by its tag from where the one before it began; nothing for a
// chunk whose tag is missing.
class Layout {
public:
    Layout(const uint8_t* data, size_t size) : data_(data), size_(size) {
        // The entries line up with Chunk's first six values, kM68K to kEeprom, because Offset
        // indexes starts_ by the chunk's number.
        static const char* const kTags[] = {"K86M", " 08Z", "VRDS", "DNSQ", "EDIV", "RPEE"};
        size_t from = 0;
        for (size_t i = 0; i < std::size(kTags); ++i) {
            // Each search starts at the previous chunk's start, so matching bytes earlier in the
            // state are not taken; a missing tag leaves from unchanged, and the next search starts
            // at the last chunk that was found.
            starts_[i] = Find(kTags[i], from);
            if (starts_[i]) from = *starts_[i];
        }
    }

    // The field's first byte, when all of it lies inside the state.
    std::optional<size_t> Offset(const Field& field) const {
        std::optional<size_t> base;
        if (field.chunk < Chunk::kBoard) {
            base = starts_[size_t(field.chunk)];
        } else if (auto eeprom = starts_[size_t(Chunk::kEeprom)]) {
            base = *eeprom + kEepromChunk;
            if (field.chunk != Chunk::kBoard) {
                const uint64_t count = Read(*base + kQueueCount, 8);
                // A damaged count is rejected before it is multiplied, since more records than the
                // state could hold cannot be placed; with a 400000-byte state, any count above
                // 33333 fails.
                if (count > size_ / kWriteRecord) return std::nullopt;
                const size_t records = *base + kQueueCount + 8;
                // A queue field must lie within the records the count covers, so "second write's
                // delay" at 20 + 4 needs a count of at least 2.
                if (field.chunk == Chunk::kQueue && field.offset + field.width > kWriteRecord * count) return std::nullopt;
                // With a count of 2, the after-queue fields start at records + 24, which puts
                // "last write time" at records + 32.
                base = field.chunk == Chunk::kQueue ? records : records + kWriteRecord * count;
            }
        }
        // This also catches a count that Read could not reach and reported as 0, because the base
        // then lies past the end.
        if (!base || *base + field.offset + field.width > size_) return std::nullopt;
        return *base + field.offset;
    }

    uint64_t Read(size_t offset, size_t width) const {
        uint64_t value = 0;
        // The low width bytes go into a zeroed value; out of range the result is 0, which cannot
        // be told apart from a stored 0.
        if (offset + width <= size_) std::memcpy(&value, data_ + offset, width);
        return value;
    }

private:
    std::optional<size_t> Find(const char* tag, size_t from) const {
        // Fewer than four bytes from the start point means no match.
        for (size_t i = from; i + 4 <= size_; ++i)
            if (std::memcmp(data_ + i, tag, 4) == 0) return i;
        return std::nullopt;
    }

    // Only a pointer is kept, so the state's bytes must outlive the Layout.
    const uint8_t* data_;
    size_t size_;
    // Indexed by Chunk's value from kM68K to kEeprom; an entry is empty where its tag was not
    // found.
    std::optional<size_t> starts_[6];
};

// The low `width` bytes of value at offset, little-endian.
inline void Write(uint8_t* data, size_t offset, size_t width, uint64_t value) { std::memcpy(data + offset, &value, width); }

}  // namespace state_fields
