#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ornast {

// A program as its processor fetches it: bytes from address 0, words big-endian. A window of
// it may start at an even `base` instead (one instruction lifted out of a test case); the
// addresses below it have no bytes.
class ProgramImage {
public:
    ProgramImage() = default;
    explicit ProgramImage(std::vector<uint8_t> bytes, uint32_t base = 0) : bytes_(std::move(bytes)), base_(base) {}

    uint32_t size() const { return base_ + uint32_t(bytes_.size()); }  // the end, exclusive
    bool has_word(uint32_t address) const {
        return (address & 1) == 0 && address >= base_ && uint64_t(address - base_) + 2 <= bytes_.size();
    }
    uint8_t byte(uint32_t address) const { return bytes_[address - base_]; }
    uint16_t word(uint32_t address) const { return uint16_t(byte(address) << 8 | byte(address + 1)); }
    uint32_t long_word(uint32_t address) const { return uint32_t(word(address)) << 16 | word(address + 2); }

private:
    std::vector<uint8_t> bytes_;
    uint32_t base_ = 0;
};

// A raw binary, padded to an even length.
bool read_program_binary(const std::string& path, ProgramImage& image, std::string& error);

}  // namespace ornast
