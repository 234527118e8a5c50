/*
 * Writes text to path only when it differs from what the file holds now, through
 * write_file_atomically. A missing or unreadable file counts as different, and written tells
 * whether anything was written.
 */
#include "tools/ornast/output_file.h"

#include <fstream>
#include <iterator>

#include "menu/ini/atomic_file.h"

namespace ornast {

bool write_if_changed(const std::string& path, const std::string& text, bool& written, std::string& error) {
    written = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return true;
        }
    }
    if (!write_file_atomically(path, text, error)) return false;
    written = true;
    return true;
}

}  // namespace ornast
