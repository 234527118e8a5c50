/*
 * Whole-file string read and write for the menu tests, in binary mode so line endings pass through
 * unchanged.
 */
#include "support/text_file.h"

#include <fstream>
#include <iterator>

namespace menutest {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that fails to open reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace menutest
