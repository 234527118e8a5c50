/*
 * Checks that the target's folder exists, then writes the file through ornast::PendingFile and
 * commits it.
 */
#include "frontend/replace_file.h"

#include <filesystem>
#include <system_error>

#include "menu/ini/atomic_file.h"

namespace port {

bool ReplaceFile(const std::string& path, std::span<const std::string_view> parts, std::string& message) {
    const std::filesystem::path target(path);
    std::error_code error;
    // A bare file name is written in the current folder.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A folder that cannot be checked is reported the same as a missing one.
    if (!std::filesystem::is_directory(folder, error)) {
        message = "cannot write " + path + ": no folder " + folder.string();
        return false;
    }
    ornast::PendingFile file;
    // The commit runs only after every part has been written.
    return file.write(target, parts, message) && file.commit(message);
}

bool ReplaceFile(const std::string& path, std::string_view contents, std::string& message) {
    return ReplaceFile(path, std::span<const std::string_view>(&contents, 1), message);
}

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& message) {
    return ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), message);
}

}  // namespace port
