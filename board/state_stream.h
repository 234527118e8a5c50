#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One save or one load of board state. Every part uses the same function for
// both directions so the field order cannot drift between them.
class StateStream {
public:
    StateStream(std::vector<uint8_t>* bytes, bool saving) : bytes_(bytes), saving_(saving) {}

    void Bytes(void* data, size_t count);
    void Tag(uint32_t tag);

    template <typename T>
    void Value(T& value) { Bytes(&value, sizeof(T)); }  // host is little-endian

    bool Saving() const { return saving_; }
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }
    std::vector<uint8_t>& Data() { return *bytes_; }

private:
    std::vector<uint8_t>* bytes_;
    size_t position_ = 0;
    bool saving_;
    bool ok_ = true;
};

// 'MACH' -> 0x4D414348: first character in the most significant byte.
constexpr uint32_t MakeTag(char a, char b, char c, char d) {
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
