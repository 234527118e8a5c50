#include "menu/ini/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace ornast {

namespace fs = std::filesystem;

namespace {

std::string Reason(const fs::path& target, int error) {
    return "cannot write " + target.string() + ": " + std::strerror(error);
}

// A link is followed, so the file it names is replaced and the link stays.
fs::path FinalTarget(const fs::path& target) {
    std::error_code code;
    if (!fs::is_symlink(fs::symlink_status(target, code))) return target;
    fs::path resolved = fs::weakly_canonical(target, code);
    return code ? target : resolved;
}

// A fresh name beside the target: the program's id and a counter keep two savers apart.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = target;
        name += "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            temporary = name;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        contents.remove_prefix(size_t(n));
    }
    return true;
}

}  // namespace

PendingFile::~PendingFile() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool PendingFile::write(const fs::path& target, std::string_view contents, std::string& message) {
    target_ = FinalTarget(target);
    if (!target_.has_filename()) {
        message = "cannot write " + target_.string() + ": no file name";
        return false;
    }
    std::error_code ignored;
    if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ignored);

    fs::path name;
    int fd = CreateTemporary(target_, name);
    if (fd < 0) {
        message = Reason(target_, errno);
        return false;
    }
    temporary_ = name;
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);

    bool ok = WriteAll(fd, contents) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        message = Reason(target_, error);
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    return ok;
}

bool PendingFile::commit(std::string& message) {
    if (temporary_.empty()) {
        message = "nothing written for " + target_.string();
        return false;
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        message = Reason(target_, errno);
        return false;
    }
    temporary_.clear();
    // The rename itself reaches the disk with the folder.
    fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool write_file_atomically(const fs::path& target, std::string_view contents, std::string& message) {
    PendingFile file;
    return file.write(target, contents, message) && file.commit(message);
}

}  // namespace ornast
