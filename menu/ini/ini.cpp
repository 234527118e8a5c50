/*
 * Parses and edits ini text held as lines, and loads and saves it. load splits the file into lines
 * without their LF or final CR. get and set walk the lines and track the current section header.
 * save joins the lines with LF and hands them to write_file_atomically. A failed read is kept in
 * read_failure_ and blocks every save until a later load clears it, so a file whose contents were
 * never seen is not replaced.
 */
#include "menu/ini/ini.h"

#include "menu/ini/atomic_file.h"
#include "menu/ini/read_file.h"

namespace ornast {

namespace {

// CR counts as a blank, so a line from a CRLF file trims the same as one from an LF file.
constexpr std::string_view kBlanks = " \t\r";

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

bool parse_section_line(std::string_view line, std::string& name) {
    std::string t = trim(line);
    // A header needs at least "[]". "[ main ]" gives the name "main", and "[]" gives an empty
    // name.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = trim(std::string_view(t).substr(1, t.size() - 2));
    return true;
}

bool parse_key_line(std::string_view line, std::string& key, std::string& value) {
    std::string t = trim(line);
    // Only a leading '#' or ';' (after blanks) marks a comment; a ';' later on the line stays part
    // of the value.
    if (t.empty() || t[0] == '#' || t[0] == ';') return false;
    std::string ignored;
    // A header is never a key line, even when its name holds "=", as in "[a=b]".
    if (parse_section_line(t, ignored)) return false;
    // The first '=' splits the line, so "k=a=b" gives key "k" and value "a=b".
    size_t equals = t.find('=');
    if (equals == std::string::npos) return false;
    key = trim(std::string_view(t).substr(0, equals));
    value = trim(std::string_view(t).substr(equals + 1));
    return true;
}

bool is_off(std::string_view text) { return text == "0" || text == "off" || text == "false" || text == "no"; }

void Ini::load() {
    lines_.clear();
    read_failure_.clear();
    std::string text;
    const ReadOutcome outcome = read_file(path_, kLargestIniFile, text, read_failure_);
    std::error_code ignored;
    // A folder holds no settings to lose: the writer refuses it with its own reason.
    if (outcome == ReadOutcome::failed && std::filesystem::is_directory(path_, ignored)) read_failure_.clear();
    // A missing file leaves no lines and no failure, so a later save creates it.
    if (outcome != ReadOutcome::read) return;
    // Text after the last LF is a last line; a file ending with LF has no empty last line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
}

std::string Ini::kept_message() const {
    if (read_failure_.empty()) return {};
    return path_.string() + " could not be read (" + read_failure_ + "); the file is kept as it is";
}

bool Ini::save(std::string* message) const {
    if (!read_failure_.empty()) {
        if (message) *message = kept_message();
        return false;
    }
    std::string contents;
    // Every line gets an LF, so a file without a final LF gains one, and CRs dropped at load are
    // not written back.
    for (const std::string& line : lines_) {
        contents += line;
        contents += '\n';
    }
    std::string reason;
    bool ok = write_file_atomically(path_, contents, reason);
    if (message) *message = reason;
    return ok;
}

std::string Ini::get(std::string_view section, std::string_view key) const {
    std::string current, name, k, v;
    for (const std::string& line : lines_) {
        // Lines before any header belong to the section with the empty name, so get with an empty
        // section finds them.
        if (parse_section_line(line, name)) {
            current = name;
        } else if (current == section && parse_key_line(line, k, v) && k == key) {
            return v;
        }
    }
    return {};
}

bool Ini::set(std::string_view section, std::string_view key, std::string_view value) {
    if (HoldsLineBreak(section) || HoldsLineBreak(key) || HoldsLineBreak(value)) return false;
    std::string entry = std::string(key) + "=" + std::string(value);

    std::string current, name, k, v;
    // A repeated section header counts as the same section: after_header moves to the last such
    // header. Every line in the section, blanks and comments included, moves insert_at past it.
    size_t insert_at = 0, after_header = 0;
    bool has_lines = false, has_header = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (parse_section_line(lines_[i], name)) {
            current = name;
            if (current == section) {
                has_header = true;
                after_header = i + 1;
            }
            continue;
        }
        if (current != section) continue;
        if (parse_key_line(lines_[i], k, v) && k == key) {
            // Only the first matching line is replaced, which is the same line get reads; later
            // duplicates stay as they are.
            lines_[i] = entry;
            return true;
        }
        has_lines = true;
        insert_at = i + 1;
    }

    if (has_lines) {
        lines_.insert(lines_.begin() + ptrdiff_t(insert_at), entry);
    } else if (has_header) {
        // A header with nothing under it gets the new key on the very next line.
        lines_.insert(lines_.begin() + ptrdiff_t(after_header), entry);
    } else {
        // A blank line goes before the new section when the last line holds text.
        if (!lines_.empty() && !lines_.back().empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(entry));
    }
    return true;
}

}  // namespace ornast
