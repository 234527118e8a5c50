#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ornast {

// Far beyond any settings file; a longer one is not read (nor written over).
inline constexpr size_t kLargestIniFile = size_t(64) << 20;

// An ini file held as its raw lines, so a save writes back every comment, blank line,
// unknown key and section untouched and in place. Every get and set scans the lines.
class Ini {
public:
    explicit Ini(std::filesystem::path path) : path_(std::move(path)) {}

    // Replaces the lines with the file's; a missing or unreadable file gives no lines. The
    // file is opened without waiting for a writer (a FIFO nobody writes reads as empty).
    void load();

    // Writes the lines, each ended by LF, through a temporary file renamed over the old
    // one, so a failed save leaves the old file whole. False with a reason on failure.
    // A file that was there but could not be read at the last load is never written over:
    // what it holds was not seen, so the save would lose it.
    bool save(std::string* message = nullptr) const;

    // Why the file that was there could not be read at the last load, in strerror words;
    // empty when it was read or was not there.
    const std::string& read_failure() const { return read_failure_; }

    // "PATH could not be read (why); the file is kept as it is", said in place of a save;
    // empty when the last load met no such file.
    std::string kept_message() const;

    // The value of the first line with this key in this section; empty when none.
    std::string get(std::string_view section, std::string_view key) const;

    // Sets key=value in memory. A text holding a line feed or carriage return would add
    // lines to the file: nothing changes and the result is false.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::filesystem::path path_;
    std::vector<std::string> lines_;
    std::string read_failure_;
};

// The text without leading and trailing blanks, tabs and CRs.
std::string trim(std::string_view text);

// True with the trimmed name between the brackets for a section header line.
bool parse_section_line(std::string_view line, std::string& name);

// True with the trimmed key and value for a key line; false for blank lines, comments
// and lines without "=".
bool parse_key_line(std::string_view line, std::string& key, std::string& value);

// True for exactly "0", "off", "false" and "no".
bool is_off(std::string_view text);

}  // namespace ornast
