#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ornast {

// A program as its processor fetches it: bytes from address 0, words big-endian.
class ProgramImage {
public:
    ProgramImage() = default;
    explicit ProgramImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    uint32_t size() const { return uint32_t(bytes_.size()); }
    bool has_word(uint32_t address) const { return (address & 1) == 0 && uint64_t(address) + 2 <= bytes_.size(); }
    uint8_t byte(uint32_t address) const { return bytes_[address]; }
    uint16_t word(uint32_t address) const { return uint16_t(bytes_[address] << 8 | bytes_[address + 1]); }
    uint32_t long_word(uint32_t address) const { return uint32_t(word(address)) << 16 | word(address + 2); }

private:
    std::vector<uint8_t> bytes_;
};

// A raw binary, padded to an even length.
bool read_program_binary(const std::string& path, ProgramImage& image, std::string& error);

}  // namespace ornast
