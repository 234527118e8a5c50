/*
 * Wraps a POSIX descriptor for a regular file and records its length when it is opened, so that
 * Holds can check every range before memory is taken for it. ReadAt loops over pread until the
 * whole range is in, so partial reads are completed and the shared file offset is never moved.
 */
#include "board/romset/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvex {

InputFile::~InputFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

bool InputFile::Open(const std::string& path) {
    // Opening a FIFO waits for a writer unless it is non-blocking; a regular file reads the
    // same either way, so the flag stays.
    descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) return false;
    struct stat info {};
    // FIFOs, devices and folders are refused; the descriptor is reset to -1 so the destructor and
    // later reads see no file.
    if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor_);
        descriptor_ = -1;
        return false;
    }
    length_ = info.st_size > 0 ? uint64_t(info.st_size) : 0;
    return true;
}

bool InputFile::ReadAt(uint64_t offset, uint64_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (descriptor_ < 0 || !Holds(offset, count)) return false;
    // Sized only after Holds has passed, so a range past the end allocates nothing.
    out.resize(size_t(count));
    return ReadAt(offset, count, out.data());
}

bool InputFile::ReadAt(uint64_t offset, uint64_t count, uint8_t* into) {
    if (descriptor_ < 0 || !Holds(offset, count)) return false;
    while (count > 0) {
        ssize_t got = pread(descriptor_, into, size_t(count), off_t(offset));
        // A read cut short by a signal is retried; a return of 0 means the file ended before the
        // range was full.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        offset += uint64_t(got);
        count -= uint64_t(got);
    }
    return true;
}

}  // namespace korvex
