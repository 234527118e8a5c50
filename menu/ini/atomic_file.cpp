#include "menu/ini/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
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

// What a save does with what stands at its target. A rename puts a plain file where the old
// one was, so only a regular file (or nothing) is replaced that way; a character device or a
// FIFO takes the contents in place; anything else is refused with `why`.
enum class Placement { kReplace, kInPlace, kRefuse };

struct PlacementRow {
    mode_t type;
    Placement placement;
    const char* why;
};

constexpr PlacementRow kPlacements[] = {
    {S_IFREG, Placement::kReplace, nullptr},
    {S_IFCHR, Placement::kInPlace, nullptr},
    {S_IFIFO, Placement::kInPlace, nullptr},
    {S_IFDIR, Placement::kRefuse, "Is a directory"},
    {S_IFBLK, Placement::kRefuse, "a block device is not written over"},
    {S_IFSOCK, Placement::kRefuse, "a socket is not written over"},
};

constexpr PlacementRow kMissing = {0, Placement::kReplace, nullptr};
constexpr PlacementRow kUnknown = {0, Placement::kRefuse, "not a regular file"};

// Links are followed: a link to a device is the device.
PlacementRow PlacementOf(const fs::path& target, struct stat& there) {
    if (stat(target.c_str(), &there) != 0) return kMissing;
    for (const PlacementRow& row : kPlacements)
        if ((there.st_mode & S_IFMT) == row.type) return row;
    return kUnknown;
}

// While it lives, a write to a FIFO whose reader has gone fails with EPIPE in place of
// ending the program with SIGPIPE.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld() {
        const int error = errno;  // the write's
        const timespec now{};
        if (!was_pending_) sigtimedwait(&pipe_, nullptr, &now);  // the one this write raised, if any
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        errno = error;
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool was_pending_ = false;
};

// A link is followed, so the file it names is replaced (or made, when it is not there yet)
// and the link stays. False with errno set for a chain of links that never ends.
bool FinalTarget(const fs::path& target, fs::path& final_target) {
    constexpr int kMostLinks = 40;  // as the kernel follows them
    final_target = target;
    for (int links = 0; links <= kMostLinks; ++links) {
        std::error_code code;
        if (!fs::is_symlink(fs::symlink_status(final_target, code))) return true;
        const fs::path named = fs::read_symlink(final_target, code);
        if (code) return true;
        final_target = named.is_absolute() ? named : final_target.parent_path() / named;
    }
    errno = ELOOP;
    return false;
}

// A file that this user could not have written in place is not replaced either: the rename
// needs only the folder's permission, and would take away what the owner kept from us.
bool MayWrite(const fs::path& target, std::string& message) {
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return true;
    message = Reason(target, errno);
    return false;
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

// A save that is still writing changes its file now and then; one unchanged this long is taken
// for abandoned.
constexpr time_t kAbandonedAfterSeconds = 10 * 60;

bool UnchangedForLong(const fs::path& file) {
    struct stat seen {};
    return lstat(file.c_str(), &seen) == 0 && time(nullptr) - seen.st_mtime >= kAbandonedAfterSeconds;
}

// A save killed between writing and renaming leaves its temporary file behind. Those of this
// target whose process is gone and that have not changed for a while are removed. The process
// id means nothing to a saver in another process namespace (a container, another machine on a
// shared folder), so a missing process alone does not make a file abandoned.
void RemoveAbandonedTemporaries(const fs::path& target) {
    const std::string target_name = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code code;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string(), target_name);
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH || !UnchangedForLong(it->path())) continue;
        unlink(it->path().c_str());
    }
}

// The new file takes the old one's owner, group and mode, so that a save by root leaves the
// player's file the player's. Where this process may not give the owner, it may still give a
// group it belongs to; else the file stays its own. The mode comes last: chown clears set-id bits.
void TakeOwnerAndMode(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, uid_t(-1), old.st_gid);
    fchmod(fd, old.st_mode & 07777);
}

// A fresh name beside the target: the program's id and a counter keep two savers apart.
// `mode` is what open gives it, less the umask.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = target;
        name += "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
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

bool WriteParts(int fd, std::span<const std::string_view> parts) {
    bool ok = true;
    for (std::string_view part : parts) ok = ok && WriteAll(fd, part);
    return ok;
}

// Closes fd after writing it; the first failure, the writing's or the closing's, is the reason.
bool Closed(int fd, bool written, const fs::path& target, std::string& message) {
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) message = Reason(target, error);
    return written;
}

// The node stat saw, opened without waiting: a FIFO with no reader fails with ENXIO at once.
// Writes then wait for the reader as usual.
bool WriteInPlace(const fs::path& target, const struct stat& seen, std::span<const std::string_view> parts,
                  std::string& message) {
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        message = Reason(target, errno);
        return false;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
        close(fd);
        message = "cannot write " + target.string() + ": it changed while it was opened";
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool written;
    {
        PipeSignalHeld held;
        written = WriteParts(fd, parts);
    }
    return Closed(fd, written, target, message);
}

}  // namespace

PendingFile::~PendingFile() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool PendingFile::write(const fs::path& target, std::string_view contents, std::string& message) {
    return write(target, std::span<const std::string_view>(&contents, 1), message);
}

bool PendingFile::write(const fs::path& target, std::span<const std::string_view> parts, std::string& message) {
    struct stat there {};
    const PlacementRow there_now = PlacementOf(target, there);
    if (there_now.placement == Placement::kRefuse) {
        message = "cannot write " + target.string() + ": " + there_now.why;
        return false;
    }
    if (there_now.placement == Placement::kInPlace) {
        target_ = target;
        written_in_place_ = WriteInPlace(target, there, parts, message);
        return written_in_place_;
    }
    if (!FinalTarget(target, target_)) {
        message = Reason(target, errno);
        return false;
    }
    if (!target_.has_filename()) {
        message = "cannot write " + target_.string() + ": no file name";
        return false;
    }
    if (!MayWrite(target_, message)) return false;
    std::error_code ignored;
    if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ignored);

    RemoveAbandonedTemporaries(target_);
    // A file that replaces another is its owner's alone until it has the old one's owner and
    // mode, so that nobody opens it who may not read the old one; only then come its bytes.
    struct stat old {};
    const bool replaces = stat(target_.c_str(), &old) == 0;
    fs::path name;
    int fd = CreateTemporary(target_, replaces ? 0600 : 0666, name);
    if (fd < 0) {
        message = Reason(target_, errno);
        return false;
    }
    temporary_ = name;
    if (replaces) TakeOwnerAndMode(fd, old);

    const bool ok = Closed(fd, WriteParts(fd, parts) && fsync(fd) == 0, target_, message);
    if (!ok) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    return ok;
}

bool PendingFile::commit(std::string& message) {
    if (written_in_place_) return true;
    if (temporary_.empty()) {
        message = "nothing written for " + target_.string();
        return false;
    }
    struct stat there {};
    if (PlacementOf(target_, there).placement != Placement::kReplace) {  // something else took its place meanwhile
        message = "cannot write " + target_.string() + ": it is no longer a file that can be replaced";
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
