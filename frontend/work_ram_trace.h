#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/output_reader.h"

namespace port {

// --trace LOW-HIGH:FILE: those work-RAM bytes appended to FILE after every frame.
class WorkRamTrace {
public:
    WorkRamTrace() = default;
    ~WorkRamTrace();
    WorkRamTrace(const WorkRamTrace&) = delete;
    WorkRamTrace& operator=(const WorkRamTrace&) = delete;

    // Opens the file at the first call (again at the next call while it cannot be opened);
    // then appends the range and flushes, so the file is whole up to the last frame. When the
    // reader of a pipe or FIFO it writes into goes away, the file is closed and never written
    // again, and the result says so.
    ReaderGone Append(const std::string& option, const uint8_t* work_ram);

    const std::string& path() const { return path_; }  // the file, once it was opened

private:
    std::FILE* file_ = nullptr;
    bool reader_gone_ = false;
    std::string path_;
    uint16_t low_ = 0;
    uint16_t high_ = 0;
};

// --poke A=B,...: byte B written at work-RAM offset A (low 16 bits), both hexadecimal.
// The walk stops at an item without "=".
void ApplyPokes(const std::string& text, uint8_t* work_ram);

}  // namespace port
