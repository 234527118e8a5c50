#pragma once
#include <cstdint>
#include <string>

#include "board/romset/checked_bytes.h"
#include "board/romset/zip_archive.h"

namespace korvex {

// Reads one entry's data from the zip at `zip_path` and unpacks it (stored or deflate) into
// `into`, a piece at a time, to exactly its uncompressed size. An entry that says it unpacks
// to more than `largest` bytes fails before anything is read, and one that unpacks to more
// than it says at the first byte too many: sizes from the zip never allocate more than the
// file holds or the inflater actually produces.
bool UnpackZipEntry(const std::string& zip_path, const ZipEntry& entry, uint64_t largest, CheckedBytes& into);

}  // namespace korvex
