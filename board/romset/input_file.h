#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace korvex {

// A file opened for reading whole ranges at known offsets. Every range is checked
// against the file's length before anything is allocated for it.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool Open(const std::string& path);
    uint64_t Length() const { return length_; }
    // Reads exactly `count` bytes at `offset` into `out`; false on a short read.
    bool ReadAt(uint64_t offset, uint64_t count, std::vector<uint8_t>& out);

private:
    std::FILE* file_ = nullptr;
    uint64_t length_ = 0;
};

}  // namespace korvex
