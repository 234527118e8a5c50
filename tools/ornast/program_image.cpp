/*
 * Loads a raw binary whole into an image based at address 0, failing on an open or read error, and
 * pads an odd length with one zero byte so the last byte sits inside a whole word.
 */
#include "tools/ornast/program_image.h"

#include <fstream>
#include <iterator>

namespace ornast {

bool read_program_binary(const std::string& path, ProgramImage& image, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    if (bytes.size() & 1) bytes.push_back(0);
    image = ProgramImage(std::move(bytes));
    return true;
}

}  // namespace ornast
