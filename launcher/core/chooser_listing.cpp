/*
 * Lists a folder's entries for the in-app file chooser. filter_words splits the pattern into
 * lowercase words, file_matches tests a file's extension against them, and list_chooser_entries
 * keeps every folder plus the matching files, then sorts them.
 */
#include "launcher/core/chooser_listing.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::vector<std::string> filter_words(const std::string& pattern) {
    std::vector<std::string> words;
    size_t start = 0;
    // The loop runs while start <= size so the last piece is taken, and a missing ';' gives npos,
    // which min turns into the end. Empty pieces are dropped: "PNG;;jpg" gives "png" and "jpg".
    while (start <= pattern.size()) {
        const size_t end = std::min(pattern.find(';', start), pattern.size());
        if (end > start) words.push_back(lower(pattern.substr(start, end - start)));
        start = end + 1;
    }
    return words;
}

bool file_matches(const std::string& name, const std::vector<std::string>& words) {
    const std::string extension = fs::path(name).extension().string();
    for (const std::string& word : words) {
        if (word == "*") return true;
        // The extension loses its dot and is lowercased for ASCII letters only: "a.tar.GZ" matches
        // "gz", and a name without an extension matches only "*".
        if (extension.size() > 1 && lower(extension.substr(1)) == word) return true;
    }
    return false;
}

}  // namespace

fs::path chooser_folder_form(const fs::path& folder) {
    fs::path form = folder.lexically_normal();
    // A trailing separator leaves an empty filename, so "/a/b/" becomes "/a/b"; a root has no
    // filename either and is kept.
    if (!form.has_filename() && form != form.root_path()) form = form.parent_path();
    return form;
}

std::vector<ChooserEntry> list_chooser_entries(const fs::path& folder, const std::string& pattern) {
    const std::vector<std::string> words = filter_words(pattern.empty() ? "*" : pattern);
    std::vector<ChooserEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code type_error;
        // An entry whose type cannot be read counts as a file and must match the pattern.
        const bool is_folder = it->is_directory(type_error);
        if (is_folder || file_matches(name, words)) entries.push_back({name, is_folder});
    }
    std::sort(entries.begin(), entries.end(), [](const ChooserEntry& a, const ChooserEntry& b) {
        // Folders sort before files, and within each kind names compare in lowercase.
        if (a.is_folder != b.is_folder) return a.is_folder;
        return lower(a.name) < lower(b.name);
    });
    return entries;
}
