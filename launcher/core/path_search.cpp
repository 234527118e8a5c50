/*
 * Checks whether a name exists in any PATH folder, splitting PATH at colons by hand.
 */
#include "launcher/core/path_search.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

bool find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // The last part has no colon, so npos empties folders and the loop ends after it; "a::b"
        // gives "a", "" and "b", and the empty part is skipped.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;
        std::error_code error;
        // An error from exists, such as a folder that cannot be read, counts as not found, and the
        // search goes on.
        if (std::filesystem::exists(std::filesystem::path(folder) / name, error) && !error) return true;
    }
    return false;
}
