#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One row of the in-app file chooser.
struct ChooserEntry {
    std::string name;
    bool is_folder = false;

    bool operator==(const ChooserEntry&) const = default;
};

// The folder in lexically normal form without a trailing separator (a root keeps its own).
std::filesystem::path chooser_folder_form(const std::filesystem::path& folder);

// The rows of `folder`: its folders (symbolic links followed) and the files whose extension
// is one of the words of `pattern` (extensions without their dot, separated by ";", case
// ignored; "*" takes every file). Hidden entries are left out. Folders come first, each kind
// sorted by name with case ignored. A folder that cannot be read gives what was read of it.
std::vector<ChooserEntry> list_chooser_entries(const std::filesystem::path& folder,
                                               const std::string& pattern);
