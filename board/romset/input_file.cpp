#include "board/romset/input_file.h"

#include <sys/stat.h>

namespace korvex {

InputFile::~InputFile() {
    if (file_) std::fclose(file_);
}

bool InputFile::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    struct stat info {};
    length_ = fstat(fileno(file_), &info) == 0 && info.st_size > 0 ? uint64_t(info.st_size) : 0;
    return true;
}

bool InputFile::ReadAt(uint64_t offset, uint64_t count, std::vector<uint8_t>& out) {
    out.clear();
    if (!file_ || offset > length_ || count > length_ - offset) return false;
    if (fseeko(file_, off_t(offset), SEEK_SET) != 0) return false;
    out.resize(size_t(count));
    return std::fread(out.data(), 1, out.size(), file_) == out.size();
}

}  // namespace korvex
