#pragma once
#include <string>
#include <vector>

#include "set_layout.h"

namespace testrom {

// Packs the files, in the order given, into a zip of deflated entries with a fixed
// timestamp and no extra fields, so the same files always give the same bytes.
bool WriteZip(const std::string& path, const std::vector<const SetFile*>& files, std::string& error);

}  // namespace testrom
