#include "menu/ini/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace ornast {

namespace {

constexpr size_t kPiece = 64 * 1024;

// Closes fd and gives the outcome; the reason is the error that was met.
ReadOutcome Failed(int fd, int error, std::string& why) {
    close(fd);
    why = std::strerror(error);
    return ReadOutcome::failed;
}

}  // namespace

int open_to_read(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Reads wait for data again: a writer that is there but slow is waited for.
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ReadOutcome read_file(const std::filesystem::path& path, size_t limit, std::string& contents, std::string& why) {
    contents.clear();
    const int fd = open_to_read(path);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::missing;  // no file can be there
        why = std::strerror(errno);
        return ReadOutcome::failed;
    }
    struct stat there {};
    if (fstat(fd, &there) != 0) return Failed(fd, errno, why);
    const bool regular = S_ISREG(there.st_mode);
    if (regular && uint64_t(there.st_size) > limit) return Failed(fd, EFBIG, why);
    if (regular) contents.reserve(size_t(there.st_size));
    char piece[kPiece];
    for (;;) {
        const ssize_t n = read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(fd, errno, why);
        if (n == 0) break;
        if (size_t(n) > limit - contents.size()) return Failed(fd, EFBIG, why);
        contents.append(piece, size_t(n));
    }
    close(fd);
    return ReadOutcome::read;
}

}  // namespace ornast
