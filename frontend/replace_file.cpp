#include "frontend/replace_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "menu/ini/atomic_file.h"

namespace port {

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path target(path);
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, error)) return false;
    std::string message;
    return ornast::write_file_atomically(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), message);
}

}  // namespace port
