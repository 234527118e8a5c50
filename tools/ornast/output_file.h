#pragma once
#include <string>

namespace ornast {

// Writes `text` to `path` unless the file already holds exactly that text, so that builds
// recompile only what changed. The text goes to a temporary file renamed over the old one.
// `written` tells whether the file was (re)written.
bool write_if_changed(const std::string& path, const std::string& text, bool& written, std::string& error);

}  // namespace ornast
