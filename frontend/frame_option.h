#pragma once
#include <cstdint>
#include <string>

namespace port {

// An F:FILE option (--state-save, --state-load, --dump-ram): true with FILE, the text after
// the first ":", when the decimal number at the start of the text is `frame`.
bool FrameFileOption(const std::string& text, uint64_t frame, std::string& file);

}  // namespace port
