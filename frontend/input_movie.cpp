#include "frontend/input_movie.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/replace_file.h"
#include "menu/ini/read_file.h"

namespace port {

namespace {

constexpr char kHeader[] = "# korvex input movie: frame player1 player2 (pressed bits, hex)\n";
constexpr int kLineBuffer = 256;  // at most 255 characters at a time

// One number as strtoull reads it, moving `at` past it; false when no digit was read or
// the number does not fit in 64 bits.
bool ReadNumber(const char*& at, int base, uint64_t& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(at, &end, base);
    if (end == at || errno == ERANGE) return false;
    at = end;
    return true;
}

bool IsBlank(const char* text) {
    for (; *text != '\0'; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    return true;
}

}  // namespace

bool ReadMovie(const std::string& path, InputMovie& movie, size_t& skipped) {
    const int fd = ornast::open_to_read(path);
    std::FILE* file = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) close(fd);
        return false;
    }
    char line[kLineBuffer];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        if (line[0] == '#' || IsBlank(line)) continue;
        const char* at = line;
        uint64_t frame = 0, p1 = 0, p2 = 0;
        if (!ReadNumber(at, 10, frame) || !ReadNumber(at, 16, p1) || !ReadNumber(at, 16, p2)) {
            ++skipped;
            continue;
        }
        movie[frame] = {uint16_t(p1), uint16_t(p2)};
    }
    const bool read = std::ferror(file) == 0;  // a folder opens, and fails at its first read
    std::fclose(file);
    return read;
}

bool WriteMovie(const RecordedInput& recorded, const std::string& path, std::string* message) {
    std::string text = kHeader;
    char line[64];
    for (const auto& [frame, pair] : recorded) {
        std::snprintf(line, sizeof(line), "%llu %04x %04x\n", static_cast<unsigned long long>(frame),
                      unsigned(pair & 0xFFFF), unsigned(pair >> 16));
        text += line;
    }
    std::string reason;
    const bool written = ReplaceFile(path, std::string_view(text), reason);
    if (message != nullptr) *message = reason;
    return written;
}

}  // namespace port
