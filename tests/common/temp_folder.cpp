/*
 * Creates a uniquely named folder under the system temporary folder, lets tests write files
 * anywhere inside it, and deletes the whole tree when the object is destroyed.
 */
#include "common/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace testfiles {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vtrl-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; if it fails, path_ stays empty, so the destructor
    // removes nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return full.string();
}

}  // namespace testfiles
