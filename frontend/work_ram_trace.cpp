/*
 * Dumps a chosen range of work-RAM bytes to a file once per call and writes hexadecimal pokes into
 * work RAM. The trace parses its option only while no file is open, then keeps the range and
 * stream until the destructor or a vanished reader closes it.
 */
#include "frontend/work_ram_trace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace port {

WorkRamTrace::~WorkRamTrace() {
    if (file_ != nullptr) std::fclose(file_);
}

ReaderGone WorkRamTrace::Append(const std::string& option, const uint8_t* work_ram) {
    if (reader_gone_) return ReaderGone::no;  // said when it went
    if (file_ == nullptr) {
        const char* text = option.c_str();
        const char* dash = std::strchr(text, '-');
        const char* colon = std::strchr(text, ':');
        // strtoul stops at the first non-hex character: "C000-C0FF:out.bin" gives low 0xC000, high
        // 0xC0FF and path "out.bin", so each call writes 256 bytes.
        low_ = uint16_t(std::strtoul(text, nullptr, 16));
        high_ = dash != nullptr ? uint16_t(std::strtoul(dash + 1, nullptr, 16)) : low_;
        path_ = colon != nullptr ? colon + 1 : text;
        file_ = std::fopen(path_.c_str(), "wb");
        if (file_ == nullptr) return ReaderGone::no;
    }
    // A reversed range writes nothing, though the file stays open.
    if (high_ < low_) return ReaderGone::no;
    std::fwrite(work_ram + low_, 1, size_t(high_ - low_) + 1, file_);
    std::fflush(file_);
    // The stream and the errno left by the write and flush go to CheckReader, whose verdict alone
    // decides whether the file is shut for good.
    const ReaderGone gone = CheckReader(file_, errno);
    if (gone != ReaderGone::no) {
        std::fclose(file_);
        file_ = nullptr;
        reader_gone_ = true;
    }
    return gone;
}

void ApplyPokes(const std::string& text, uint8_t* work_ram) {
    const char* at = text.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        const unsigned long address = std::strtoul(at, &end, 16);
        // "1F=3,20=4" stores 3 at offset 0x1F and 4 at 0x20; anything other than a comma after a
        // value makes the next parse fail here and ends the walk.
        if (*end != '=') return;
        const unsigned long value = std::strtoul(end + 1, &end, 16);
        work_ram[address & 0xFFFF] = uint8_t(value);
        at = end;
        if (*at == ',') ++at;
    }
}

}  // namespace port
