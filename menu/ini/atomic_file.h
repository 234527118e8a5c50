#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace ornast {

// A file's new contents written beside it and flushed to disk, not yet in its place.
// Renaming it over the target is one step, so the target is always either whole and old
// or whole and new. Destroying a pending file that was not committed removes it.
// Only a missing target or a regular file this user may write is ever renamed over (a link is
// followed to what it names, also when that is not there yet). A character device or a FIFO is
// written in place by `write` (a FIFO without a reader is refused, not waited on); a folder, a
// block device or a socket is refused.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Writes contents to a new file in the target's folder (made when missing), with the
    // target's owner, group and permissions when it exists (owner and group as far as this
    // user may give them). False with a reason on failure.
    bool write(const std::filesystem::path& target, std::string_view contents, std::string& message);
    // The same with the contents in parts, written one after another.
    bool write(const std::filesystem::path& target, std::span<const std::string_view> parts, std::string& message);

    // Renames the written file over the target (nothing left to do after an in-place write).
    // False with a reason on failure, also when something other than a regular file stands
    // at the target by now.
    bool commit(std::string& message);

    const std::filesystem::path& temporary() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool written_in_place_ = false;
};

// Replaces the file at target with contents through a pending file.
bool write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                           std::string& message);

}  // namespace ornast
