/*
 * Matches an F:FILE option to a frame: strtoull stops at the ':', so "12:a.bin" gives a.bin at
 * frame 12 only.
 */
#include "frontend/frame_option.h"

#include <cstdlib>

namespace port {

bool FrameFileOption(const std::string& text, uint64_t frame, std::string& file) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || std::strtoull(text.c_str(), nullptr, 10) != frame) return false;
    file = text.substr(colon + 1);
    return true;
}

}  // namespace port
