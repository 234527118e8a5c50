#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// A regular file opened for reading ranges at known offsets. Every range is checked
// against the file's length before anything is allocated for it.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // False for anything but a regular file (a FIFO, a device, a folder), found without
    // waiting for a writer.
    bool Open(const std::string& path);
    uint64_t Length() const { return length_; }
    // Whether the file has `count` bytes from `offset` on.
    bool Holds(uint64_t offset, uint64_t count) const { return offset <= length_ && count <= length_ - offset; }
    // Reads exactly `count` bytes at `offset` into `out`; false on a short read.
    bool ReadAt(uint64_t offset, uint64_t count, std::vector<uint8_t>& out);
    bool ReadAt(uint64_t offset, uint64_t count, uint8_t* into);

private:
    int descriptor_ = -1;
    uint64_t length_ = 0;
};

}  // namespace korvex
