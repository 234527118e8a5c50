#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

// First line of a written entries file.
inline constexpr char kEntriesHeader[] = "# Places the game's code was seen to reach in ways the translator cannot follow";

// Addresses as hexadecimal numbers, one a line; empty lines and lines beginning with '#' are
// skipped, blanks and CRs around a number are ignored. Any other line is an error naming it.
bool ParseAddressList(const std::string& text, std::vector<uint32_t>& addresses, std::string& error);
// The same from a file; a missing file is an error.
bool ReadAddressFile(const std::string& path, std::vector<uint32_t>& addresses, std::string& error);

// Adds the addresses a processor recorded to the entries file at `path` (a missing file holds
// none). When some are new or the file held none, rewrites it (through a temporary file) as
// the header and every address in ascending order with `digits` upper-case hexadecimal digits,
// and says "entries: N new (T in PATH)" on standard error, also when it cannot be written.
// A file with entries of which none is new is left as it is and nothing is said.
// A file that does not read as addresses, or is there and cannot be read, is left as it is,
// with a line that says why.
void MergeEntriesFile(const std::string& path, const std::vector<uint32_t>& recorded, int digits);

}  // namespace korvex
