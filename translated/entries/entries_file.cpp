/*
 * Reads and writes plain-text lists of hexadecimal addresses, one per line, with blank lines and
 * '#' comments skipped. ParseAddressList does the parsing. ReadAddressFile wraps it for a file
 * that must exist, and MergeEntriesFile unions newly recorded addresses into a file. The merged
 * file is rewritten sorted and without duplicates, after a header line.
 */
#include "translated/entries/entries_file.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "menu/ini/atomic_file.h"
#include "menu/ini/read_file.h"

namespace korvex {

namespace {

bool ParseHex(const std::string& word, uint32_t& value) {
    // At most 8 digits, so the value always fits in 32 bits; an empty word fails.
    if (word.empty() || word.size() > 8) return false;
    value = 0;
    for (char ch : word) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else return false;
        value = value << 4 | uint32_t(digit);
    }
    return true;
}

std::string Trim(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = line.find_last_not_of(" \t\r");
    // Strips spaces, tabs and carriage returns at both ends, so files with CRLF line ends still
    // parse; an all-blank line becomes empty.
    return line.substr(first, last - first + 1);
}

// Every even address of the 68000's 24-bit space (where code can start), 7 bytes a line, and
// the header.
constexpr size_t kLargestFile = size_t(64) << 20;

}  // namespace

bool ParseAddressList(const std::string& text, std::vector<uint32_t>& addresses, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    // Line numbers count every line, blank and comment lines included, so the error points at the
    // real line.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string word = Trim(line);
        if (word.empty() || word[0] == '#') continue;
        uint32_t value;
        if (!ParseHex(word, value)) {
            error = "line " + std::to_string(number) + " is not a hexadecimal address: " + word;
            return false;
        }
        // Appends to whatever the vector already holds; parsed addresses are not cleared on a
        // later failure.
        addresses.push_back(value);
    }
    return true;
}

bool ReadAddressFile(const std::string& path, std::vector<uint32_t>& addresses, std::string& error) {
    std::string text, why;
    // Any outcome other than read, a missing file included, is an error here.
    if (ornast::read_file(path, kLargestFile, text, why) != ornast::ReadOutcome::read) {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseAddressList(text, addresses, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void MergeEntriesFile(const std::string& path, const std::vector<uint32_t>& recorded, int digits) {
    std::vector<uint32_t> held;
    std::string text, error;
    // A file that is there but could not be read holds addresses this run never saw.
    const ornast::ReadOutcome outcome = ornast::read_file(path, kLargestFile, text, error);
    if (outcome == ornast::ReadOutcome::failed) error = "could not be read (" + error + ")";
    if (outcome == ornast::ReadOutcome::failed ||
        (outcome == ornast::ReadOutcome::read && !ParseAddressList(text, held, error))) {
        std::fprintf(stderr, "entries: %s: %s; the file is left as it is\n", path.c_str(), error.c_str());
        return;
    }
    // The std::set sorts and removes duplicates; a recorded address already held adds nothing.
    std::set<uint32_t> entries(held.begin(), held.end());
    size_t before = entries.size();
    entries.insert(recorded.begin(), recorded.end());
    size_t added = entries.size() - before;
    // A missing or empty file is still written even with nothing recorded, giving it at least the
    // header.
    if (before != 0 && added == 0) return;  // nothing new for a file with entries: left alone, unsaid

    std::string out = std::string(kEntriesHeader) + "\n";
    char line[16];
    for (uint32_t address : entries) {
        // Uppercase hex zero-padded to `digits`: digits 6 writes 1A2B as 001A2B.
        std::snprintf(line, sizeof line, "%0*X\n", digits, address);
        out += line;
    }
    std::string ignored;  // the count line is all that is said either way
    ornast::write_file_atomically(path, out, ignored);
    std::fprintf(stderr, "entries: %zu new (%zu in %s)\n", added, entries.size(), path.c_str());
}

}  // namespace korvex
