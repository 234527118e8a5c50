/*
 * Reads a file through ornast::read_file within a size limit, copying its text into a byte vector.
 */
#include "frontend/read_whole_file.h"

#include "menu/ini/read_file.h"

namespace port {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit, std::string* why) {
    std::string contents, reason;
    const ornast::ReadOutcome outcome = ornast::read_file(path, limit, contents, reason);
    // A reason is kept only for an outright failure; no file or too long leaves `why` empty.
    if (why != nullptr) *why = outcome == ornast::ReadOutcome::failed ? reason : std::string();
    if (outcome != ornast::ReadOutcome::read) return false;
    bytes.assign(contents.begin(), contents.end());
    return true;
}

}  // namespace port
