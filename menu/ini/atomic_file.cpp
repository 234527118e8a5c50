#include "menu/ini/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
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

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in NAME.<pid>.<n>.tmp, the name CreateTemporary gives; 0 for any other name.
pid_t TemporaryOwner(std::string_view name, std::string_view target_name) {
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() <= target_name.size() + 1 + kEnd.size() || !name.starts_with(target_name) ||
        name[target_name.size()] != '.' || !name.ends_with(kEnd))
        return 0;
    name = name.substr(target_name.size() + 1, name.size() - target_name.size() - 1 - kEnd.size());
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1)) ||
        dot > 9)
        return 0;
    return pid_t(std::stol(std::string(name.substr(0, dot))));
}

// A save killed between writing and renaming leaves its temporary file behind. Those of this
// target whose process is gone are removed; a live process may still be writing its own.
void RemoveAbandonedTemporaries(const fs::path& target) {
    const std::string target_name = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string(), target_name);
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
        unlink(it->path().c_str());
    }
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
    return write(target, std::span<const std::string_view>(&contents, 1), message);
}

bool PendingFile::write(const fs::path& target, std::span<const std::string_view> parts, std::string& message) {
    target_ = FinalTarget(target);
    if (!target_.has_filename()) {
        message = "cannot write " + target_.string() + ": no file name";
        return false;
    }
    std::error_code ignored;
    if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ignored);

    RemoveAbandonedTemporaries(target_);
    fs::path name;
    int fd = CreateTemporary(target_, name);
    if (fd < 0) {
        message = Reason(target_, errno);
        return false;
    }
    temporary_ = name;
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);

    bool ok = true;
    for (std::string_view part : parts) ok = ok && WriteAll(fd, part);
    ok = ok && fsync(fd) == 0;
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
