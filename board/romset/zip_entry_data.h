#pragma once
#include <cstdint>
#include <string>

#include "board/romset/checked_bytes.h"
#include "board/romset/zip_archive.h"

namespace korvex {

// Reads one entry's data from the zip at `zip_path` and unpacks it (stored or deflate) into
// `into`, a piece at a time, to exactly its uncompressed size. An entry that says it unpacks
// to more than `largest` bytes, or whose data lies past the zip's end, fails before anything
// is read; an entry that unpacks to more than it says fails at the first byte too many.
bool UnpackZipEntry(const std::string& zip_path, const ZipEntry& entry, uint64_t largest, CheckedBytes& into);

}  // namespace korvex
